#include "input/fitted_vertex_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "input/test_support_records.h"
#include "input/vertex_text.h"

namespace trivert {
namespace {

// The record in a heap block of exactly its size, so that a read past
// either end is a read outside the allocation (and caught by the sanitizer).
class ExactRecord {
 public:
  explicit ExactRecord(const std::string& text)
      : bytes_(std::make_unique<char[]>(text.size())), size_(text.size()) {
    std::copy(text.begin(), text.end(), bytes_.get());
  }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

// The general way: split, format, compose.
std::string general_vertex_text(std::string_view record) {
  CoordinateTexts coordinates;
  split_vertex_record(record, coordinates);
  format_coordinates(coordinates);
  std::string vertex;
  compose_vertex_text(coordinates, vertex);
  return vertex;
}

// Gives the quick result, checked against the general one whenever it
// claims the record; "-" when it declines.
std::string fitted_or_dash(const std::string& record) {
  ExactRecord exact(record);
  std::string vertex = "an older and longer vertex text of another record";
  if (!fitted_vertex_text(exact.view(), vertex)) return "-";
  EXPECT_EQ(vertex, general_vertex_text(record)) << "record [" << record << "]";
  return vertex;
}

TEST(FittedVertexText, TakesThreeShortTokensAndDeclinesTheRest) {
  struct Case {
    std::string record;
    bool fitted;
  };
  const Case cases[] = {
      {"1 2 3", true},                       // shorter than a word
      {"-365.636 34.74 0", true},            // a token of eight
      {"123456789 -12345678 .5", true},      // tokens of nine at the start and middle
      {"1 2 123456789", true},               // a token of nine at the end
      {"1 2 12345678", true},                // eight at the very end
      {"   1    2  3   ", true},             // blanks around and between
      {"1 2 3 4 and more", true},            // the fourth token is never looked at
      {"1\t2 x\ty z", true},                 // a tab is an ordinary character
      {std::string("1\0002 3 4", 7), true},  // so is a NUL
      {"1234567890 2 3", false},             // ten does not fit as it stands
      {"1 2 1234567890", false},
      {"1 12345678901 3", false},
      {"-.5 1 2", false},  // tidying lengthens it
      {"1 -. 2", false},
      {"1 2 -.", false},
      {"1 2", false},  // a missing token leaves its field empty
      {"1", false},
      {"", false},
      {"   ", false},
      {"-5 .-5 -", true},  // only "-." gains a zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitted_or_dash(c.record) != "-", c.fitted) << "record [" << c.record << "]";
  }
}

// Every token length and blank run around the word edges, at every record
// length, against the general way.
TEST(FittedVertexText, AgreesWithTheGeneralWayOverManyShapes) {
  std::mt19937 random(12345);
  int claimed = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string record = test_records::random_record(random, "0123456789.-  \t,x", 40);
    if (fitted_or_dash(record) != "-") ++claimed;
  }
  EXPECT_GT(claimed, 1000);  // the sweep reaches the quick path often
}

}  // namespace
}  // namespace trivert
