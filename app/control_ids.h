#pragma once

// The numbers of the main dialog's controls the code addresses, and of the
// about command.
enum : int {
  IDC_BROWSE_INPUT = 4,
  IDC_BROWSE_RESULTS = 5,
  IDC_RUN = 3664,
  IDC_CONVERT = 3666,
  IDC_PROGRESS = 3667,
  IDC_PROGRESS_BAR = 3668,
  // The steps' texts that say what each path box is for.
  IDC_INPUT_LABEL = 3669,
  IDC_RESULTS_LABEL = 3670,
  IDM_ABOUTBOX = 16,
};
