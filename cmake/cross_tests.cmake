# Unit tests of a cross build: GoogleTest is built from its sources with the
# cross compiler, and each test program is one CTest test run through the
# emulator (Wine). One test per program rather than per case: starting a
# Windows process under Wine costs far more than a case does.
set(TRIVERT_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources to build")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TRIVERT_GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The Wine prefix is made once, before any test starts, so that parallel
# tests do not race to make it.
add_test(NAME wine_prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

function(trivert_cross_test target)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 600)
endfunction()
