#include "input/line_end_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test_case_label.h"

namespace trivert {
namespace {

struct LineEndCase {
  std::string stream;
  std::string as_cr_lf;  // the stream as the old convention must see it
};

// The stream shown to the rule byte by byte, a carriage return put where it
// says a line feed ends a line alone.
std::string byte_by_byte(const std::string& stream) {
  LineEndRule rule;
  std::string seen;
  for (char c : stream) {
    if (rule.ends_line_alone(static_cast<unsigned char>(c))) seen += '\r';
    seen += c;
  }
  return seen;
}

// The stream copied in two pieces, split at `split`.
std::string in_two_blocks(const std::string& stream, std::size_t split) {
  LineEndRule rule;
  std::string seen;
  for (std::string piece : {stream.substr(0, split), stream.substr(split)}) {
    std::string into(2 * piece.size(), '?');
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    auto* out = reinterpret_cast<unsigned char*>(into.data());
    into.resize(rule.copy_with_carriage_returns(bytes, piece.size(), out));
    seen += into;
  }
  return seen;
}

class LineEndRuleTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndRuleTest, ByteByByteAndInBlocksAlike) {
  const LineEndCase& c = GetParam();
  EXPECT_EQ(byte_by_byte(c.stream), c.as_cr_lf);
  for (std::size_t split = 0; split <= c.stream.size(); ++split) {
    EXPECT_EQ(in_two_blocks(c.stream, split), c.as_cr_lf) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LineEndRuleTest,
    testing::Values(LineEndCase{"a\nb\n", "a\r\nb\r\n"}, LineEndCase{"abc", "abc"},
                    LineEndCase{"\n\n\n", "\r\n\r\n\r\n"},
                    LineEndCase{"a\nb\r\nc\rd\n", "a\r\nb\r\nc\rd\r\n"},
                    LineEndCase{"a\n\rb\n", "a\r\n\rb\r\n"},
                    // A carriage return first: line feeds are left as they are.
                    LineEndCase{"a\r\nb\nc\n", "a\r\nb\nc\n"}, LineEndCase{"\ra\n", "\ra\n"},
                    LineEndCase{"ab\rc\n\n", "ab\rc\n\n"}),
    [](const testing::TestParamInfo<LineEndCase>& info) {
      return case_label(info.index, info.param.stream);
    });

}  // namespace
}  // namespace trivert
