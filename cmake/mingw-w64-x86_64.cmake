# Cross-compiles for Windows x64 from Debian with MinGW-w64 (GCC, posix threads).
#
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKESTRIN_MINGW_PREFIX=/var/cache/kestrin-mingw/<key> ...
#
# KESTRIN_MINGW_PREFIX is where scripts/build-windows-deps.sh installed the third-party
# libraries (it prints the path); the environment variable of that name works too. The
# libraries' own builds use this file with their install prefix there.
#
# Programs are linked with -static: libstdc++, libgcc and winpthread go into the .exe, so it
# needs nothing beside it but Windows' own DLLs.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRIN_MINGW_TRIPLET}-windres)

# try_compile projects read this file again without the caller's cache: hand the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRIN_MINGW_PREFIX)
if(NOT KESTRIN_MINGW_PREFIX AND DEFINED ENV{KESTRIN_MINGW_PREFIX})
  set(KESTRIN_MINGW_PREFIX "$ENV{KESTRIN_MINGW_PREFIX}")
endif()

set(KESTRIN_MINGW_SYSROOT /usr/${KESTRIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${KESTRIN_MINGW_SYSROOT} ${KESTRIN_MINGW_PREFIX})
# Headers, libraries and package files come from Windows' side only, never from the host's
# /usr (whose GTK wxWidgets, expat or zlib would otherwise be found first); programs that run
# during the build (ninja, pkg-config) are the host's. wx-config is found under the
# prefix because FindwxWidgets searches for it in the root paths only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (FindPkgConfig runs the host's) reads the prefix's and MinGW's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "${KESTRIN_MINGW_PREFIX}/lib/pkgconfig:${KESTRIN_MINGW_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# libz-mingw-w64-dev ships libz.a beside the import library libz.dll.a, which CMake's
# library search prefers; that would make every program need zlib1.dll. Static libraries
# first for every search (pkg-config's -lz too), and zlib named outright for FindZLIB.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-static-libraries.cmake)
if(EXISTS ${KESTRIN_MINGW_SYSROOT}/lib/libz.a)
  set(ZLIB_LIBRARY ${KESTRIN_MINGW_SYSROOT}/lib/libz.a CACHE FILEPATH "zlib, static")
  set(ZLIB_INCLUDE_DIR ${KESTRIN_MINGW_SYSROOT}/include CACHE PATH "zlib headers")
endif()

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
