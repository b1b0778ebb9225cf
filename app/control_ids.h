#pragma once

// The numbers of the main dialog's controls the code addresses, and of the
// about command.
enum : int {
  IDC_BROWSE_INPUT = 4,
  IDC_BROWSE_RESULTS = 5,
  IDC_RUN = 3664,
  IDC_CONVERT = 3666,
  IDM_ABOUTBOX = 16,
};
