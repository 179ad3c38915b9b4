#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise is a finding like a crash: say which one and stop, so
// that libFuzzer keeps the input that showed it.
#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: promise broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)
