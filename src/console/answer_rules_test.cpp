/*
 * Runs both answer functions over tables of lines, one test per row. The expected value is built
 * in the answer's own variant type, and comparing variants also compares which alternative is
 * held, so an empty text and a rejection without a message do not count as equal.
 */
#include "console/answer_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test_case_label.h"

namespace trivert {
namespace {

// The text the answer gives, or nullptr when it is rejected.
struct TextCase {
  const char* line;
  const char* taken;  // nullptr: rejected without a message
};

class TextAnswer : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextAnswer, IsTakenOrRejected) {
  const auto answer = take_text_answer(GetParam().line);
  // A null pointer marks rejection because the empty string is itself a valid result, for a blank
  // line as for a pair of quotes.
  if (GetParam().taken == nullptr) {
    EXPECT_EQ(answer, (decltype(answer){Rejection{}})) << GetParam().line;
  } else {
    EXPECT_EQ(answer, (decltype(answer){std::string(GetParam().taken)})) << GetParam().line;
  }
}

// The rows pair up around the quotes: a,b is rejected bare but taken when quoted, and blanks at
// the ends are dropped bare but kept inside quotes. A quote that is not the first character, as in
// ab"c, is ordinary text.
INSTANTIATE_TEST_SUITE_P(Table, TextAnswer,
                         ::testing::Values(TextCase{"abc", "abc"}, TextCase{"  abc  ", "abc"},
                                           TextCase{"\"  abc  \"", "  abc  "},
                                           TextCase{"a,b", nullptr}, TextCase{"\"a,b\"", "a,b"},
                                           TextCase{"\"ab", "ab"}, TextCase{"\"ab\"x", nullptr},
                                           TextCase{"\"ab\"  ", "ab"}, TextCase{"\"ab\",", nullptr},
                                           TextCase{"", ""}, TextCase{"   ", ""},
                                           TextCase{"\"\"", ""}, TextCase{"a b  c ", "a b  c"},
                                           TextCase{"ab\"c", "ab\"c"},
                                           TextCase{"Mixed Case", "Mixed Case"},
                                           TextCase{"abc,", nullptr}),
                         label_by(&TextCase::line));

struct NumberCase {
  const char* line;
  bool taken;
  float value;          // when taken
  const char* message;  // when rejected; "" for none
};

class NumberAnswer : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberAnswer, IsTakenOrRejected) {
  const NumberCase& c = GetParam();
  const auto answer = take_number_answer(c.line);
  if (c.taken) {
    EXPECT_EQ(answer, (decltype(answer){c.value})) << c.line;
  } else {
    // The message is compared too, so a rejection for the wrong reason fails the row.
    EXPECT_EQ(answer, (decltype(answer){Rejection{c.message}})) << c.line;
  }
}

// "1 2" gives 12, so a blank inside a number does not end it. Text left after the number, as in
// 2.5x, rejects without a message. 1E39 lies above the largest float, about 3.4E38, and must bring
// the scanner's Overflow along as its message.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberAnswer,
    ::testing::Values(NumberCase{"2.5", true, 2.5f, ""}, NumberCase{" 2.5 ", true, 2.5f, ""},
                      NumberCase{"1 2", true, 12.0f, ""}, NumberCase{"-0.1", true, -0.1f, ""},
                      NumberCase{"", true, 0.0f, ""}, NumberCase{"   ", true, 0.0f, ""},
                      NumberCase{"abc", false, 0, ""}, NumberCase{"1,2", false, 0, ""},
                      NumberCase{"2.5x", false, 0, ""}, NumberCase{"2.5.1", false, 0, ""},
                      NumberCase{"1E39", false, 0, "Overflow"},
                      NumberCase{"1.5%", false, 0, "Type mismatch"}),
    label_by(&NumberCase::line));

}  // namespace
}  // namespace trivert
