// Costs of the number conversions the extrusion mode makes for every top
// vertex: reading a Z text, rounding, adding, and writing the sum back.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "numbers/number_scan.h"
#include "numbers/number_text.h"
#include "numbers/plain_decimal.h"

namespace {

using trivert::NumberText;

constexpr std::array<std::string_view, 8> kTexts = {"12.5      ",
                                                    "-0.0625",
                                                    "1234567",
                                                    "3.402823E+38",
                                                    "1.401298E-45",
                                                    "  -.000015",
                                                    "123456789012345678901234",
                                                    "&H7FFF%"};

// Singles spread over every binary exponent, so that every path of the
// formatter (both notations, carries, subnormals) is taken.
std::vector<float> spread_singles() {
  std::mt19937 random(3);
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFF);
  std::vector<float> values(4096);
  for (float& value : values) value = std::bit_cast<float>(bits(random));
  return values;
}

void BM_ScanNumber(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        NumberText::scan_number(kTexts[i++ % kTexts.size()], trivert::Wanted::kReal64));
  }
}
BENCHMARK(BM_ScanNumber);

// The coordinate texts of a vertex list as drawing programs write them,
// read as the command line's checks read them: the plain decimal's quick
// way, and the scanner's general path for the same texts beside it.
constexpr std::array<std::string_view, 8> kCoordinates = {
    "-248.096", "667.642", "74.455", "0", "-7.25", "2.5", ".5", "-23.518"};

void BM_PlainDecimal(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(trivert::read_plain_decimal(kCoordinates[i++ % kCoordinates.size()]));
  }
}
BENCHMARK(BM_PlainDecimal);

void BM_PlainDecimalByScanner(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view text = kCoordinates[i++ % kCoordinates.size()];
    benchmark::DoNotOptimize(trivert::scan_real64(text, text.size()));
  }
}
BENCHMARK(BM_PlainDecimalByScanner);

void BM_FormatSingle(benchmark::State& state) {
  const std::vector<float> values = spread_singles();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText::format_single(values[i++ % values.size()]));
  }
}
BENCHMARK(BM_FormatSingle);

void BM_FormatSimpleSingle(benchmark::State& state) {
  float value = 12.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(NumberText::format_single(value));
  }
}
BENCHMARK(BM_FormatSimpleSingle);

// One top vertex: parse_number, round_to_single, add_singles, format_single.
void BM_TopVertexZ(benchmark::State& state) {
  for (auto _ : state) {
    const float z = NumberText::round_to_single(NumberText::parse_number("12.5      "));
    benchmark::DoNotOptimize(NumberText::format_single(NumberText::add_singles(z, 2.25f)));
  }
}
BENCHMARK(BM_TopVertexZ);

// The same with a sum that is no short binary fraction (14.4 is not), so that
// writing it takes the general steps through the power-of-ten table.
void BM_TopVertexZGeneral(benchmark::State& state) {
  for (auto _ : state) {
    const float z = NumberText::round_to_single(NumberText::parse_number("12.3      "));
    benchmark::DoNotOptimize(NumberText::format_single(NumberText::add_singles(z, 2.1f)));
  }
}
BENCHMARK(BM_TopVertexZGeneral);

}  // namespace

BENCHMARK_MAIN();
