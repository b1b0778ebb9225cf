# `cmake --build --preset tidy`: clang-tidy over every C++ source of the build (its compilation
# database), with the checks of .clang-tidy, whose findings are errors; nothing is compiled.
find_program(KESTRIN_RUN_CLANG_TIDY NAMES run-clang-tidy-14 run-clang-tidy REQUIRED)
find_program(KESTRIN_CLANG_TIDY NAMES clang-tidy-14 clang-tidy REQUIRED)
cmake_host_system_information(RESULT kestrin_tidy_jobs QUERY NUMBER_OF_LOGICAL_CORES)
add_custom_target(tidy
  COMMAND ${KESTRIN_RUN_CLANG_TIDY} -quiet -clang-tidy-binary ${KESTRIN_CLANG_TIDY}
          -p ${PROJECT_BINARY_DIR} -j ${kestrin_tidy_jobs}
          "^${PROJECT_SOURCE_DIR}/(app|bench|cli|common|fuzz|prepare|results|sheets|tests|ui)/.*[.]cpp$"
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "clang-tidy over every source, as .clang-tidy says"
  USES_TERMINAL
  VERBATIM)
