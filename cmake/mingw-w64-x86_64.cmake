# Cross-building for 64-bit Windows with Debian's MinGW-w64 toolchain (the
# posix thread model, for std::thread and std::mutex), the test programs run
# under wine. Libraries built for Windows are looked for only in the toolchain's
# own folder and in CFQ_WINDOWS_DEPS (where scripts/test-windows.sh installs
# pugixml and GoogleTest built from source).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CFQ_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The programs carry the compiler's runtime, so that they start without DLLs
# beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
find_program(CFQ_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(CFQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CFQ_WINE})
endif()
