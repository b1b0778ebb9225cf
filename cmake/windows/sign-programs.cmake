# CPack runs this once it has installed the package's files into its staging folder, before it
# packs them: with a certificate given, the programs there are signed (scripts/sign-windows.sh
# says how one is given), so that the zip, and the installer made from it, carry signed ones.
file(GLOB_RECURSE kestrin_programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe")
if(NOT kestrin_programs)
  message(FATAL_ERROR "no programs in ${CPACK_TEMPORARY_INSTALL_DIRECTORY} to sign")
endif()
execute_process(COMMAND bash "${CPACK_KESTRIN_SOURCE_DIR}/scripts/sign-windows.sh" ${kestrin_programs}
                RESULT_VARIABLE kestrin_signed)
if(NOT kestrin_signed EQUAL 0)
  message(FATAL_ERROR "signing the programs failed")
endif()
