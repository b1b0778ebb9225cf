/*
 * Supplies the program's entry point, which creates and runs a CKestrinApp.
 */
#include "app/KestrinApp.h"

wxIMPLEMENT_APP(CKestrinApp);
