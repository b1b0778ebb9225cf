/*
 * Makes CKestrinApp the application object and supplies the program's entry point.
 */
#include "ui/KestrinApp.h"

wxIMPLEMENT_APP(CKestrinApp);
