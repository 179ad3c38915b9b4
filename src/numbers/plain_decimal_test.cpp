#include "numbers/plain_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "failures/run_failure.h"
#include "numbers/number_scan.h"

namespace trivert {
namespace {

// What the scanner's general path makes of a whole text: its bits, or the
// failure it raises, 13 when it ends before the text does.
std::string scanned_whole(const std::string& text) {
  try {
    const ScanResult scanned = scan_real64(text, text.size());
    if (scanned.end != text.size()) return "failure 13";
    return std::to_string(std::bit_cast<std::uint64_t>(scanned.value));
  } catch (const RunFailure& failure) {
    return "failure " + std::to_string(failure.code());
  }
}

std::string read_whole(const std::string& text) {
  try {
    return std::to_string(std::bit_cast<std::uint64_t>(read_whole_number(text)));
  } catch (const RunFailure& failure) {
    return "failure " + std::to_string(failure.code());
  }
}

// Each text is plain or not as listed, and read whole it gives the
// scanner's bits or its failure, whichever way it went.
TEST(PlainDecimal, TrickyTextsGoTheWayTheScannerGoes) {
  struct Case {
    std::string text;
    bool plain;
  };
  const Case cases[] = {
      {"0", true},
      {"-0", true},
      {"+1", true},
      {"7", true},
      {".5", true},
      {"5.", true},
      {"-.125", true},
      {"-123.456", true},
      {"007", true},
      {"000.00012", true},
      {".337006", true},    // the correctly rounded value is one unit lower
      {"44.722607", true},  // and here one unit higher
      {"123456789012345", true},
      {"1234567890123456", true},
      {"12345678901234567", true},
      {"123456789012345678", true},
      {"-0.000000000000000000001234567890123456", true},  // leading zeros count for nothing
      {"1234567890123456789", false},                     // the accumulator holds 18
      {"1.000000000000000000", false},                    // trailing zeros are digits
      {"1e5", false},
      {"1d5", false},
      {"1E-3", false},
      {"1#", false},
      {"1!", false},
      {"1%", false},
      {"1.5%", false},
      {"1.2.3", false},
      {"1e999", false},
      {std::string(40, '9'), false},
      {"0." + std::string(400, '0') + "1", true},  // past the least subnormal
      {"", false},
      {".", false},
      {"-", false},
      {"+", false},
      {"-.", false},
      {"--1", false},
      {"1-", false},
      {"1\t2", false},
      {"&H10", false},
      {std::string("1\0002", 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    const std::optional<double> plain = read_plain_decimal(c.text);
    EXPECT_EQ(plain.has_value(), c.plain);
    EXPECT_EQ(read_whole(c.text), scanned_whole(c.text));
    if (plain) {
      EXPECT_EQ(std::to_string(std::bit_cast<std::uint64_t>(*plain)), scanned_whole(c.text));
    }
  }
}

class Texts {
 public:
  std::uint32_t next() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }
  std::string digits(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + next() % 10);
    return text;
  }

 private:
  std::uint32_t state_ = 2024;
};

// Plain texts of every length around the word's edge, with signs, points
// and leading zeros: the quick reading and the scanner agree to the bit.
TEST(PlainDecimal, AgreesWithTheScannerOverManyTexts) {
  Texts texts;
  for (int i = 0; i < 200000; ++i) {
    std::string text = std::string(texts.next() % 8 == 0 ? texts.next() % 4 : 0, '0') +
                       texts.digits(1 + texts.next() % 18);
    if (texts.next() % 5 != 0) {
      const std::size_t point = texts.next() % (text.size() + 1);
      text = text.substr(0, point).append(".").append(text.substr(point));
    }
    const std::uint32_t sign = texts.next() % 4;
    if (sign < 2) text = std::string(sign == 0 ? "-" : "+").append(text);
    const std::optional<double> plain = read_plain_decimal(text);
    ASSERT_TRUE(plain.has_value()) << text;
    ASSERT_EQ(std::to_string(std::bit_cast<std::uint64_t>(*plain)), scanned_whole(text)) << text;
  }
}

// The digits of a text as a plain decimal, one character at a time: at
// most 18 from the first nonzero one, the count after the point.
bool digits_one_by_one(const std::string& text, plain_decimal::Digits& read) {
  read = {};
  std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
  read.negative = text[0] == '-';
  bool point = false, digit = false;
  int taken = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c < '0' || c > '9') {
      return false;
    } else {
      digit = true;
      read.after_point += point ? 1 : 0;
      if ((taken > 0 || c != '0') && ++taken > 18) return false;
      read.digits = read.digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
  }
  return digit;
}

// The digits a reading hands over with the value are the digits as
// written, whichever way it took (a word, two words, one character at a
// time), for texts plain or not of every length up to 20.
TEST(PlainDecimal, TheDigitsComeAsWritten) {
  Texts texts;
  const std::string alphabet = "0123456789.-+e 5";
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    const std::size_t size = 1 + texts.next() % 20;
    const bool plain_like = texts.next() % 4 != 0;
    for (std::size_t k = 0; k < size; ++k) {
      text += plain_like ? static_cast<char>('0' + texts.next() % 10)
                         : alphabet[texts.next() % alphabet.size()];
    }
    if (plain_like && texts.next() % 3 != 0) text[texts.next() % size] = '.';
    if (plain_like && texts.next() % 3 == 0) text[0] = texts.next() % 2 == 0 ? '-' : '+';
    plain_decimal::Digits expected;
    const bool plain = digits_one_by_one(text, expected);
    plain_decimal::Digits digits;
    ASSERT_EQ(read_plain_digits(text, digits), plain) << text;
    if (plain) {
      EXPECT_EQ(digits.digits, expected.digits) << text;
      EXPECT_EQ(digits.after_point, expected.after_point) << text;
    }
    plain_decimal::Digits read;
    double value = 0;
    ASSERT_EQ(read_plain_decimal(text, head_word(text), value, read), plain) << text;
    if (!plain) continue;
    EXPECT_EQ(read.digits, expected.digits) << text;
    EXPECT_EQ(read.after_point, expected.after_point) << text;
    EXPECT_EQ(read.negative, expected.negative) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value),
              std::bit_cast<std::uint64_t>(read_plain_decimal(text).value()))
        << text;
  }
}

// Values a double holds exactly come out exactly, as strtod gives them.
TEST(PlainDecimal, ExactValuesAreExact) {
  Texts texts;
  const std::string fractions[] = {"", ".", ".5", ".25", ".75", ".125", ".0625", ".375"};
  for (int i = 0; i < 20000; ++i) {
    std::string text(texts.next() % 2 == 0 ? "-" : "");
    text.append(texts.digits(1 + i % 9)).append(fractions[texts.next() % std::size(fractions)]);
    const std::optional<double> plain = read_plain_decimal(text);
    ASSERT_TRUE(plain.has_value()) << text;
    const double expected = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(*plain, expected == 0 ? 0.0 : expected) << text;
    ASSERT_FALSE(std::signbit(*plain) && *plain == 0) << text;
  }
}

// The vertex texts hand over their first eight bytes as a word; read that
// way a text gives what it gives read from its characters.
TEST(PlainDecimal, TheHeadWordReadsAsTheText) {
  for (const std::string text : {"1", "-7.25", "-248.096", "12345678", "1.2.", "+.", "1e5"}) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
      head |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    double value = -1;
    const bool plain = read_plain_decimal(text, head, value);
    EXPECT_EQ(plain ? std::optional<double>(value) : std::nullopt, read_plain_decimal(text))
        << text;
    if (!plain) {
      EXPECT_EQ(value, -1) << "left as it was: " << text;
    }
  }
}

}  // namespace
}  // namespace trivert
