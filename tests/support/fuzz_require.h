// Properties in fuzz targets: a broken one says which, then stops the run
// as a crash would, so the fuzzer keeps the input and the corpus test fails.
#pragma once

#include <cstdio>
#include <cstdlib>

#define Require(condition)                                                                  \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
