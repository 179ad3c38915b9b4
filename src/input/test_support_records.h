#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

// For tests: random vertex records, the same on every machine (the engine's
// output is fixed; no distribution of the library is asked).
namespace trivert::test_records {

// A record of fewer than `longest` characters, each drawn from `alphabet`:
// blanks, tabs, commas and letters among the digits give every shape of cut.
inline std::string random_record(std::mt19937& random, std::string_view alphabet,
                                 std::size_t longest) {
  std::string record;
  const std::size_t size = random() % longest;
  for (std::size_t k = 0; k < size; ++k) record += alphabet[random() % alphabet.size()];
  return record;
}

}  // namespace trivert::test_records
