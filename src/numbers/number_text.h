#pragma once

#include <cstddef>
#include <string_view>

namespace trivert {

// The format scan_number delivers its value in.
enum class Wanted { kReal64, kSingle };

// A value and the index of the first character after the number (and its
// type mark, when one was taken). With a single wanted, `value` holds the
// single exactly.
struct ScanResult {
  double value = 0.0;
  std::size_t end = 0;
};

// The number text of a single: 2 to 13 characters, no heap storage.
class SingleText {
 public:
  std::string_view view() const { return {chars_, length_}; }
  // A character past the buffer is dropped; no number text comes near it.
  void push_back(char c) {
    if (length_ < sizeof chars_) chars_[length_++] = c;
  }

 private:
  char chars_[16] = {};
  std::size_t length_ = 0;
};

// The conversions between numbers and their text, and the single arithmetic
// between them. Pure functions, bit for bit the same on every platform: every
// intermediate result is rounded to a software extended format (extended.h),
// every final one by hand to nearest with ties to even, subnormals included.
// The only failures are RunFailure 6 "Overflow" and 13 "Type mismatch", raised
// at the places of triangles_places.h; nothing is delivered when one is raised.
//
// scan_number reads one number from the start of the text: a decimal number
// (blanks ignored inside it, an "E" or "D" exponent) or a radix number after
// "&H", "&O" or "&", then an optional type mark "!", "#", "%" or "&".
// parse_number is scan_number with a 64-bit real wanted, dropping the end.
// round_to_single and add_singles raise "Overflow" past the largest single.
// format_single never fails and needs no heap storage.
class NumberText {
 public:
  static ScanResult scan_number(std::string_view text, Wanted wanted);
  static double parse_number(std::string_view text);
  static float round_to_single(double value);
  static float add_singles(float a, float b);
  static SingleText format_single(float value);
};

}  // namespace trivert
