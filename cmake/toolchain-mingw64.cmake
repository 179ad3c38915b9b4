# Cross-building trivert.exe for 64-bit Windows on Linux with MinGW-w64 (the
# compilers of the posix thread flavour, for std::thread and friends).
# The unit tests then run under Wine, in a Wine prefix of the build folder,
# never the user's own (~/.wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIVERT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIVERT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIVERT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIVERT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TRIVERT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine without its debug chatter, and without offering to install Mono or
# Gecko when it makes the prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= wine)
