#include "console/answer_rules.h"

#include <algorithm>

#include "failures/run_failure.h"
#include "numbers/number_text.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

bool only_blanks(std::string_view rest) {
  return rest.find_first_not_of(kBlank) == std::string_view::npos;
}

std::variant<std::string, Rejection> quoted_item(std::string_view line, std::size_t open) {
  const std::size_t close = line.find(kQuote, open + 1);
  // A missing closing quote is accepted: the item runs to the end of the line, trailing blanks
  // included.
  if (close == std::string_view::npos) return std::string(line.substr(open + 1));
  if (!only_blanks(line.substr(close + 1))) return Rejection{};
  return std::string(line.substr(open + 1, close - open - 1));
}

std::variant<std::string, Rejection> unquoted_item(std::string_view line, std::size_t start) {
  std::string_view item = line.substr(start);
  if (item.find(',') != std::string_view::npos) return Rejection{};
  // The item starts at a character that is no blank, so the search succeeds; "a b  c " keeps its
  // inner blanks and loses the last.
  return std::string(item.substr(0, item.find_last_not_of(kBlank) + 1));
}

bool rejects_with_message(const RunFailure& failure) {
  return failure.code() == code::kOverflow || failure.code() == code::kTypeMismatch;
}

}  // namespace

std::variant<std::string, Rejection> take_text_answer(std::string_view line) {
  const std::size_t start = line.find_first_not_of(kBlank);
  if (start == std::string_view::npos) return std::string();
  if (line[start] == kQuote) return quoted_item(line, start);
  return unquoted_item(line, start);
}

std::variant<float, Rejection> take_number_answer(std::string_view line) {
  ScanResult scanned;
  try {
    scanned = NumberText::scan_number(line, Wanted::kSingle);
  } catch (const RunFailure& failure) {
    // The question decides about the scanner's failures: they reject the
    // answer, and the user sees why.
    if (!rejects_with_message(failure)) throw;
    return Rejection{failure.what()};
  }
  // The clamp keeps substr from throwing should the scanner's end lie past the line.
  if (!only_blanks(line.substr(std::min(scanned.end, line.size())))) return Rejection{};
  return static_cast<float>(scanned.value);
}

}  // namespace trivert
