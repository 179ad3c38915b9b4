#pragma once

#include <cstdint>
#include <string>

namespace trivert::bench {

// The cost of the input and output a conversion is bound to do, and nothing
// else: the input read in 512-byte blocks to its end, and `output_bytes` bytes
// written to a newly created file in 512-byte pieces (the last one shorter).
// Reads and writes are interleaved in the proportion the conversion keeps,
// so the page cache sees the same pattern.
struct FloorCost {
  double seconds = 0;
  std::uint64_t read_calls = 0;
  std::uint64_t write_calls = 0;
};

// Throws std::runtime_error when a file cannot be opened or a call fails.
FloorCost run_io_floor(const std::string& input_path, const std::string& output_path,
                       std::uint64_t output_bytes);

}  // namespace trivert::bench
