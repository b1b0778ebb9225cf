# Warnings every Kestrin target is built with; -Werror is left to presets so a
# new compiler's warning never breaks a user's build.
add_library(kestrin_warnings INTERFACE)
target_compile_options(kestrin_warnings INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
  $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra>)
