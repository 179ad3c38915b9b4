#include "console/line_editor.h"

#include <array>

namespace trivert {
namespace {

constexpr std::size_t kTabWidth = 8;

bool is_word_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A bell anywhere in a run of blanks is the bell of the whole key.
EditOutcome keep_bell(EditOutcome so_far, EditOutcome next) {
  return so_far == EditOutcome::kBell ? so_far : next;
}

}  // namespace

// One row of the key table: whether the key switches insert mode off before
// it acts, and what it does.
struct LineEditor::Action {
  KeyName name;
  bool ends_insert;
  EditOutcome (LineEditor::*act)(unsigned char);
};

const LineEditor::Action& LineEditor::action_for(KeyName name) {
  using enum KeyName;
  static constexpr std::array<Action, 18> kTable{{
      {kCharacter, false, &LineEditor::type_character},
      {kEnter, true, &LineEditor::end_line},
      {kLineFeed, true, &LineEditor::nothing},
      {kBackspace, false, &LineEditor::backspace},
      {kDelete, false, &LineEditor::delete_at_point},
      {kEscape, true, &LineEditor::empty_line},
      {kCtrlEnd, true, &LineEditor::delete_to_end},
      {kLeft, true, &LineEditor::left},
      {kRight, true, &LineEditor::right},
      {kHome, true, &LineEditor::home},
      {kEnd, true, &LineEditor::end},
      {kWordLeft, true, &LineEditor::word_left},
      {kWordRight, true, &LineEditor::word_right},
      {kTab, false, &LineEditor::tab},
      {kInsert, false, &LineEditor::toggle_insert},
      {kBreak, false, &LineEditor::break_off},
      {kBell, false, &LineEditor::bell},
      {kIgnored, false, &LineEditor::nothing},
  }};
  // kEndOfInput and anything else the table does not name change nothing.
  static constexpr Action kNoAction{kIgnored, false, &LineEditor::nothing};
  for (const Action& action : kTable) {
    if (action.name == name) return action;
  }
  return kNoAction;
}

EditOutcome LineEditor::press(Key key) {
  const Action& action = action_for(key.name);
  if (action.ends_insert) insert_ = false;
  return (this->*action.act)(key.character);
}

EditOutcome LineEditor::type_character(unsigned char c) {
  const char typed = static_cast<char>(c);
  if (!insert_ && point_ < line_.size()) {
    line_[point_++] = typed;
    return EditOutcome::kGoOn;
  }
  if (line_.size() >= kMaxLength) return EditOutcome::kBell;
  line_.insert(point_++, 1, typed);
  return EditOutcome::kGoOn;
}

EditOutcome LineEditor::end_line(unsigned char) { return EditOutcome::kLineEnded; }

EditOutcome LineEditor::nothing(unsigned char) { return EditOutcome::kGoOn; }

EditOutcome LineEditor::bell(unsigned char) { return EditOutcome::kBell; }

EditOutcome LineEditor::break_off(unsigned char) { return EditOutcome::kBreak; }

// At the start of the line there is nothing before the point, so the
// character at the point goes instead.
EditOutcome LineEditor::backspace(unsigned char) {
  if (point_ > 0) {
    line_.erase(--point_, 1);
  } else if (!line_.empty()) {
    line_.erase(0, 1);
  }
  return EditOutcome::kGoOn;
}

EditOutcome LineEditor::delete_at_point(unsigned char) {
  if (point_ < line_.size()) line_.erase(point_, 1);
  return EditOutcome::kGoOn;
}

EditOutcome LineEditor::empty_line(unsigned char) {
  line_.clear();
  point_ = 0;
  return EditOutcome::kGoOn;
}

EditOutcome LineEditor::delete_to_end(unsigned char) {
  line_.erase(point_);
  return EditOutcome::kGoOn;
}

EditOutcome LineEditor::left(unsigned char) {
  if (point_ > 0) --point_;
  return EditOutcome::kGoOn;
}

// Past the end the line grows by a blank, so Right can open room to type.
EditOutcome LineEditor::right(unsigned char) {
  if (point_ < line_.size()) {
    ++point_;
    return EditOutcome::kGoOn;
  }
  if (line_.size() >= kMaxLength) return EditOutcome::kBell;
  line_.push_back(' ');
  ++point_;
  return EditOutcome::kGoOn;
}

EditOutcome LineEditor::home(unsigned char) {
  point_ = 0;
  return EditOutcome::kGoOn;
}

EditOutcome LineEditor::end(unsigned char) {
  point_ = line_.size();
  return EditOutcome::kGoOn;
}

// Back over the separators, then back over the word; with no word before
// the point this stops at the start of the line.
EditOutcome LineEditor::word_left(unsigned char) {
  while (point_ > 0 && !is_word_character(line_[point_ - 1])) --point_;
  while (point_ > 0 && is_word_character(line_[point_ - 1])) --point_;
  return EditOutcome::kGoOn;
}

// Over the rest of the current word, then over the separators; with no word
// after the point this stops at the end of the line.
EditOutcome LineEditor::word_right(unsigned char) {
  while (point_ < line_.size() && is_word_character(line_[point_])) ++point_;
  while (point_ < line_.size() && !is_word_character(line_[point_])) ++point_;
  return EditOutcome::kGoOn;
}

// Each blank is typed like a character, so the blanks that would pass the
// length limit are refused one by one.
EditOutcome LineEditor::tab(unsigned char) {
  const std::size_t blanks = kTabWidth - point_ % kTabWidth;
  EditOutcome outcome = EditOutcome::kGoOn;
  for (std::size_t i = 0; i < blanks; ++i) outcome = keep_bell(outcome, type_character(' '));
  return outcome;
}

EditOutcome LineEditor::toggle_insert(unsigned char) {
  insert_ = !insert_;
  return EditOutcome::kGoOn;
}

}  // namespace trivert
