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
