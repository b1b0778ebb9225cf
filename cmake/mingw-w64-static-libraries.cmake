# Read after CMake's Windows platform files (CMAKE_USER_MAKE_RULES_OVERRIDE, set by
# mingw-w64-x86_64.cmake), which search import libraries (.dll.a) before static ones. The
# programs link with -static, so take what the linker takes: libz.a, not zlib1.dll's
# libz.dll.a. Windows' own libraries (libbcrypt.a, ...) are import libraries named .a.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .dll.a .lib)
