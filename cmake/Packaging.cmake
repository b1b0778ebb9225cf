# `cpack` in a build folder packs what `cmake --install` installs: on Linux
# kestrin_<version>_<arch>.deb, under /usr, whose run-time dependencies are
# computed by dpkg-shlibdeps from the programs' linked libraries, not listed
# by hand; in the Windows build kestrin-<version>-windows-x64.zip
# (cmake/WindowsPackage.cmake).
set(CPACK_PACKAGE_NAME kestrin)
set(CPACK_PACKAGE_VENDOR "${KESTRIN_PUBLISHER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Kestrin developers <kestrin@localhost>")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  include(cmake/WindowsPackage.cmake)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  find_program(KESTRIN_DPKG dpkg)
  if(KESTRIN_DPKG)
    execute_process(COMMAND ${KESTRIN_DPKG} --print-architecture OUTPUT_VARIABLE kestrin_deb_arch
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
  else()
    set(kestrin_deb_arch amd64)
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${kestrin_deb_arch})
  set(CPACK_DEBIAN_FILE_NAME "kestrin_${PROJECT_VERSION}_${kestrin_deb_arch}.deb")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The desktop entry's icon is drawn by the icon theme's folders.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Prepare and convert IRS Bulk TIN Matching files\n\
Kestrin checks payee lists (.txt, .csv, .xls, .xlsx, .ods) for the IRS Bulk\n\
TIN Matching service, writes the upload file and a report of what it\n\
removed, and turns the service's results into a workbook a clerk can\n\
filter. It comes as a desktop program (kestrin) and a command line\n\
(kestrin-cli).")
  set(CPACK_GENERATOR DEB)
  # Kestrin's licence, where Debian keeps each package's.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrin RENAME copyright)
endif()
include(CPack)
