#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace trivert {

// One cell of the text screen: a byte and a colour attribute laid out as on
// the PC text screen: bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
  unsigned char character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The text screen: 80 columns, the terminal's rows (25 when unknown), the
// text area every row but the last. The model is the truth; every change is
// also drawn onto the terminal (when there is one) into one buffer that
// flush() writes at once. Rows and columns count from 1.
class Screen {
 public:
  static constexpr int kColumns = 80;

  explicit Screen(Terminal& terminal);

  int rows() const { return rows_; }
  int text_rows() const { return rows_ - 1; }
  const Cell& cell(int row, int column) const;
  // The characters of a row, trailing blanks removed (for tests and checks).
  std::string row_text(int row) const;
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  // How many times the text area has moved up so far.
  long scrolls() const { return scrolls_; }

  // Colour 0-15, plus 16 for blinking; the background stays.
  void set_foreground(int colour);
  // Every row blank in the current colours, cursor at 1,1.
  void clear();
  // Writes at the cursor and moves right; past column 80 the line is ended
  // first and the character goes to column 1 of the next row.
  void put_character(unsigned char c);
  // Cursor to column 1 of the next row; on the bottom row of the text area
  // the text area moves up instead and its bottom row is blanked.
  void end_line();
  void move_cursor(int row, int column);
  void bell();

  // Writes what was drawn since the last flush to the terminal in one piece.
  void flush();
  // Hands the terminal back: scroll region and attributes reset, cursor on
  // the row after the last text, raw mode left.
  void restore();

 private:
  Terminal& terminal_;
  int rows_;
  std::vector<Cell> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  std::uint8_t attribute_ = 0x07;
  long scrolls_ = 0;
  std::string pending_;  // terminal bytes not yet written
};

}  // namespace trivert
