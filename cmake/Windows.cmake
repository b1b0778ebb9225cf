# Windows programs: the resources each .exe carries.

# Gives `target` (a program) its icon, version information and manifest:
#   kestrin_windows_resources(target DESCRIPTION "what it is" [WX])
# WX adds wxWidgets' own resources (cursors and pictures of a static wxMSW
# program), without wxWidgets' manifest: the program's own says more (long
# paths, UTF-8, per-monitor DPI).
function(kestrin_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WX" "DESCRIPTION" "")
  set(KESTRIN_PROGRAM ${target})
  set(KESTRIN_FILE_DESCRIPTION "${arg_DESCRIPTION}")
  set(KESTRIN_ICON ${PROJECT_SOURCE_DIR}/app/res/kestrin.ico)
  set(KESTRIN_EXTRA_RESOURCES "")
  if(arg_WX)
    set(KESTRIN_EXTRA_RESOURCES "#define wxUSE_NO_MANIFEST 1\n#include \"wx/msw/wx.rc\"")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(templates ${PROJECT_SOURCE_DIR}/cmake/windows)
  # windres looks for the files a resource names from where it runs: full paths.
  set(KESTRIN_MANIFEST ${dir}/${target}.exe.manifest)
  set(KESTRIN_VERSION_RC ${dir}/version.rc)
  configure_file(${templates}/program.manifest.in ${KESTRIN_MANIFEST} @ONLY)
  configure_file(${templates}/version.rc.in ${KESTRIN_VERSION_RC} @ONLY)
  configure_file(${templates}/program.rc.in ${dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  set_property(SOURCE ${dir}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${KESTRIN_ICON} ${KESTRIN_MANIFEST} ${KESTRIN_VERSION_RC})
endfunction()
