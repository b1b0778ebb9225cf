#pragma once

#include "ui/dialog_template.h"

// Kestrin's main dialog and its about box, their pictures from the
// program's resources.
const DialogTemplate& MainDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
