// What the fuzz targets share beyond the test support: a check that stops
// the run with a message.
#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with the broken property; libFuzzer keeps the input.
#define FUZZ_CHECK(cond, what)                                                           \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: broken: %s (%s)\n", __FILE__, __LINE__, what, #cond); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
