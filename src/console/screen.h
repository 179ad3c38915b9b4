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

// The text screen: 80 columns, the terminal's rows (25 when unknown, at least
// 2), the text area every row but the last. The model is the truth; every
// change is also drawn onto the terminal (when there is one) into one buffer
// that flush() writes at once. Rows and columns count from 1.
//
// The screen owns the terminal's modes: it puts the terminal (borrowed, not
// owned) in raw mode when built, the keyboard also when there is no screen to
// draw on, and hands it back in restore(). It keeps the terminal told where
// an ending the program does not see coming should leave the cursor. Every byte of
// a cell is drawn as a printable glyph (glyphs.h), never as a control code.
// Raises no failures; set_foreground trusts its caller to check the colour.
class Screen {
 public:
  static constexpr int kColumns = 80;

  explicit Screen(Terminal& terminal);
  ~Screen();
  // The terminal holds on to the screen to have it drawn again.
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The terminal could not be given the modes the screen needs; nothing is
  // drawn on it then.
  bool modes_refused() const { return modes_refused_; }
  int rows() const { return rows_; }
  int text_rows() const { return rows_ - 1; }
  const Cell& cell(int row, int column) const;
  // The characters of a row, trailing blanks removed (for tests and checks).
  std::string row_text(int row) const;
  int cursor_row() const { return cursor_row_; }
  // 81 right after a character went into column 80: the line is ended only
  // when the next character comes.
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
  // Kept inside the text area: rows 1 to text_rows(), columns 1 to 80.
  void move_cursor(int row, int column);
  void bell();

  // Writes what was drawn since the last flush to the terminal in one piece,
  // and shows the terminal's cursor where the model's stands.
  void flush();
  // Draws every cell again, and the cursor where it stands: the terminal
  // asks for it once the program was stopped and continued.
  void redraw();
  // Hands the terminal back: scroll region and attributes reset, cursor in
  // column 1 of the row after the last text (the cursor's own row when the
  // cursor is in column 1, since that row is still empty), raw mode left.
  // Nothing is drawn after that; the model still works.
  void restore();

 private:
  int resting_row() const;
  Cell& at(int row, int column);
  void blank_row(int row);
  void scroll_text_area();
  void draw_cell(int row, int column, const Cell& cell);
  void draw_scroll();
  void draw_cursor_to(int row, int column);
  void draw_colours(std::uint8_t attribute);
  void forget_drawn_cursor();
  void write_pending();

  Terminal& terminal_;
  int rows_;
  std::vector<Cell> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  std::uint8_t attribute_ = 0x07;
  long scrolls_ = 0;
  std::string pending_;  // terminal bytes not yet written
  bool drawing_;         // a terminal is there and has not been handed back
  bool holding_modes_;   // the terminal's modes are the screen's until restore()
  bool modes_refused_ = false;
  // Where the terminal's cursor stands and which colours it uses, as far as
  // known; 0 and -1 mean not known, so the next drawing sets them.
  int drawn_row_ = 0;
  int drawn_column_ = 0;
  int drawn_attribute_ = -1;
};

}  // namespace trivert
