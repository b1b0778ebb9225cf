# Modules that a program loads on first use instead of linking (see
# common/runtime_module.h). They are installed in <libdir>/kestrin and built
# into the same place relative to kestrin-cli (<build>/cli) in the build tree,
# so one relative folder finds them from the program in both.
set(KESTRIN_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/kestrin)
file(RELATIVE_PATH KESTRIN_MODULE_FOLDER_FROM_PROGRAM /${CMAKE_INSTALL_BINDIR} /${KESTRIN_MODULE_INSTALL_DIR})
cmake_path(SET KESTRIN_MODULE_OUTPUT_DIR NORMALIZE
           "${CMAKE_BINARY_DIR}/cli/${KESTRIN_MODULE_FOLDER_FROM_PROGRAM}")

# A module built from `ARGN` sources: only its entry point is exported.
# Install it with `install(TARGETS ... LIBRARY DESTINATION ${KESTRIN_MODULE_INSTALL_DIR})`.
function(kestrin_runtime_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${KESTRIN_MODULE_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # The static libraries built into it stay private to it as well.
  target_link_options(${target} PRIVATE LINKER:--exclude-libs,ALL)
endfunction()

# Makes `library` reach its heavy part either linked in (`linked`, every
# program's default) or through a module loaded on first use (`loader`, for
# programs whose KESTRIN_LOADS_MODULES property is on). The choice is made per
# program because the property is read on the program that links.
function(kestrin_linked_or_loaded library linked loader)
  target_link_libraries(${library} PUBLIC
    "$<IF:$<BOOL:$<TARGET_PROPERTY:KESTRIN_LOADS_MODULES>>,${loader},${linked}>")
endfunction()

# Links `library` against `shared` (an imported target), or against the static
# archive `static_archive` instead in programs whose KESTRIN_STATIC_LIBRARIES
# property is on: a program that starts often (kestrin-cli) then maps fewer
# shared objects. Falls back to `shared` when the archive is not installed.
function(kestrin_shared_or_static library shared static_archive)
  find_library(KESTRIN_STATIC_${static_archive} ${static_archive})
  if(NOT KESTRIN_STATIC_${static_archive})
    target_link_libraries(${library} PRIVATE ${shared})
    return()
  endif()
  # Compiling `library` itself reads the condition on `library`, so its
  # headers and definitions still come from the imported target.
  target_link_libraries(${library} PRIVATE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:KESTRIN_STATIC_LIBRARIES>>,${KESTRIN_STATIC_${static_archive}},${shared}>")
endfunction()

# Gives `library` its heavy part both ways: the static library LINKED (with
# the linked seam), the module MODULE <name> <entry source> built from it, and
# the static library LOADER <name> <source> whose seam loads that module; then
# chooses between LINKED and LOADER per program (kestrin_linked_or_loaded).
# FOLDER is the headers' folder.
function(kestrin_loadable library)
  cmake_parse_arguments(ARG "" "FOLDER;LINKED" "MODULE;LOADER" ${ARGN})
  list(GET ARG_MODULE 0 module)
  list(GET ARG_MODULE 1 entry_source)
  list(GET ARG_LOADER 0 loader)
  list(GET ARG_LOADER 1 loader_source)

  kestrin_runtime_module(${module} ${entry_source})
  install(TARGETS ${module} LIBRARY DESTINATION ${KESTRIN_MODULE_INSTALL_DIR})
  kestrin_export_headers(${module} ${ARG_FOLDER})
  target_link_libraries(${module} PRIVATE ${ARG_LINKED} kestrin_warnings)

  add_library(${loader} STATIC ${loader_source})
  kestrin_export_headers(${loader} ${ARG_FOLDER})
  target_link_libraries(${loader} PUBLIC kestrin::common PRIVATE kestrin_warnings)
  add_dependencies(${loader} ${module})

  kestrin_linked_or_loaded(${library} ${ARG_LINKED} ${loader})
endfunction()
