# The Windows zip, packed by CPack from the install() rules: the two programs, README.txt
# for the clerk (docs/windows/README.txt) and the licences folder, every text with CR LF line
# ends, as Notepad reads them. scripts/make-msi.sh makes the installer from the zip, with the
# installer's description configured here (kestrin.wxs).
#
# The licences: Kestrin's own (LICENSE), the libraries' built into the programs as Debian's
# sources state them (the MinGW prefix's share/licences, from scripts/build-windows-deps.sh),
# MinGW-w64's runtime, GCC's runtime libraries and zlib's (their Debian packages here), the
# texts those name in /usr/share/common-licenses, and a guide to them
# (docs/windows/licences.txt), which says how Nettle's LGPL is met.
#
# Two packings of one build give the same bytes: CPack sets every file's time to
# SOURCE_DATE_EPOCH when it is set (scripts/build-windows.sh sets it to the commit's time), and
# packs a component's files sorted, where a plain install takes the order the file system
# lists them in: so everything is the one component "kestrin" (CMakeLists.txt).

set(kestrin_package_texts ${CMAKE_BINARY_DIR}/package-texts)

# Kestrin's own texts, with the version filled in.
configure_file(${PROJECT_SOURCE_DIR}/docs/windows/README.txt ${kestrin_package_texts}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/docs/windows/licences.txt
               ${kestrin_package_texts}/licences/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${kestrin_package_texts}/licences/kestrin.txt @ONLY
               NEWLINE_STYLE CRLF)

# The others are copied as they stand, CR LF aside, when the build runs.
file(GLOB kestrin_library_licences ${KESTRIN_MINGW_PREFIX}/share/licences/*.txt)
if(NOT kestrin_library_licences)
  message(FATAL_ERROR "no licences in ${KESTRIN_MINGW_PREFIX}/share/licences: build the prefix "
                      "with scripts/build-windows-deps.sh")
endif()
set(kestrin_licences "")
foreach(licence IN LISTS kestrin_library_licences)
  get_filename_component(name ${licence} NAME)
  list(APPEND kestrin_licences "${licence}|${name}")
endforeach()
foreach(package mingw-w64-x86-64-dev gcc-mingw-w64-base libz-mingw-w64)
  list(APPEND kestrin_licences "/usr/share/doc/${package}/copyright|${package}.txt")
endforeach()

# Every text of /usr/share/common-licenses that one of them names, and the two Nettle's LGPL
# asks to come with the programs.
set(kestrin_common_licences LGPL-3 GPL-3)
foreach(entry IN LISTS kestrin_licences)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 licence)
  file(READ ${licence} text)
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" named "${text}")
  foreach(path IN LISTS named)
    string(REPLACE "/usr/share/common-licenses/" "" name "${path}")
    if(EXISTS ${path})
      list(APPEND kestrin_common_licences ${name})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES kestrin_common_licences)
list(SORT kestrin_common_licences)
foreach(name IN LISTS kestrin_common_licences)
  list(APPEND kestrin_licences "/usr/share/common-licenses/${name}|common-licenses/${name}.txt")
endforeach()

set(kestrin_copied_texts "")
foreach(entry IN LISTS kestrin_licences)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 target)
  set(output ${kestrin_package_texts}/licences/${target})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${output} -P
            ${PROJECT_SOURCE_DIR}/cmake/windows/crlf.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/windows/crlf.cmake
    VERBATIM)
  list(APPEND kestrin_copied_texts ${output})
endforeach()
add_custom_target(kestrin_package_texts ALL DEPENDS ${kestrin_copied_texts})

install(DIRECTORY ${kestrin_package_texts}/ DESTINATION .)

# The installer's description: the project's name, version and publisher.
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/kestrin.wxs.in ${CMAKE_BINARY_DIR}/kestrin.wxs
               @ONLY)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "kestrin-${PROJECT_VERSION}-windows-x64")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kestrin)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Signs the programs when a certificate is given, before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/windows/sign-programs.cmake)
set(CPACK_KESTRIN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
