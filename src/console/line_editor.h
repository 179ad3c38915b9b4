#pragma once

#include <cstddef>
#include <string>

#include "console/key.h"

namespace trivert {

// What the caller of the line editor does after a key.
enum class EditOutcome {
  kGoOn,       // keep reading keys
  kBell,       // sound the bell; the key changed nothing or only part of it was taken
  kLineEnded,  // Enter: the answer line is complete
  kBreak,      // the user broke off the question
};

// The answer line of one question and its editing: the characters (at most
// 255), the editing point and the insert mode, which is off at the start.
// Pure: it knows nothing of the screen or where keys come from, and raises
// no failures. kEndOfInput is the caller's business and changes nothing here.
class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  EditOutcome press(Key key);

  const std::string& line() const { return line_; }
  std::size_t point() const { return point_; }
  bool insert_mode() const { return insert_; }

 private:
  struct Action;
  static const Action& action_for(KeyName name);

  EditOutcome type_character(unsigned char c);
  EditOutcome end_line(unsigned char);
  EditOutcome nothing(unsigned char);
  EditOutcome bell(unsigned char);
  EditOutcome break_off(unsigned char);
  EditOutcome backspace(unsigned char);
  EditOutcome delete_at_point(unsigned char);
  EditOutcome empty_line(unsigned char);
  EditOutcome delete_to_end(unsigned char);
  EditOutcome left(unsigned char);
  EditOutcome right(unsigned char);
  EditOutcome home(unsigned char);
  EditOutcome end(unsigned char);
  EditOutcome word_left(unsigned char);
  EditOutcome word_right(unsigned char);
  EditOutcome tab(unsigned char);
  EditOutcome toggle_insert(unsigned char);

  std::string line_;
  std::size_t point_ = 0;
  bool insert_ = false;
};

}  // namespace trivert
