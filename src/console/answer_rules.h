#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace trivert {

// An answer that does not fit its question. The message is the one the
// question shows above "Redo from start" ("Overflow", "Type mismatch"), or
// empty when the rejection comes without one.
struct Rejection {
  std::string message;
  friend bool operator==(const Rejection&, const Rejection&) = default;
};

// How a question takes its answer from the answer line: the value, or the
// rejection. Neither raises: the number scanner's Overflow and Type mismatch
// become rejections with their messages, because a question answers a bad
// answer with "Redo from start", never with a failure of the run.

// One text item: blanks around it dropped, or everything between double
// quotes kept; a comma outside quotes, or anything but blanks after the
// closing quote, rejects it. An empty or blank line gives the empty text.
std::variant<std::string, Rejection> take_text_answer(std::string_view line);

// One number read by the number scanner as a single, followed by blanks only.
// An empty or blank line gives 0.
std::variant<float, Rejection> take_number_answer(std::string_view line);

}  // namespace trivert
