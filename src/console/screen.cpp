#include "console/screen.h"

#include <algorithm>
#include <array>

#include "console/glyphs.h"

namespace trivert {
namespace {

constexpr int kUnknownRowsDefault = 25;
constexpr int kFewestRows = 2;  // one text row and the last row

// The PC palette counts blue, green, red; the terminal counts red, green, blue.
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

int screen_rows(const Terminal& terminal) {
  int rows = terminal.rows();
  if (rows <= 0) return kUnknownRowsDefault;
  return std::max(rows, kFewestRows);
}

std::string scroll_region(int text_rows) { return "\x1b[1;" + std::to_string(text_rows) + 'r'; }

std::string cursor_position(int row, int column) {
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

// Reset first, so that a blink or bright colour of the previous text is gone.
std::string colour_sequence(std::uint8_t attribute) {
  int foreground = attribute & 0x0F;
  int base = foreground >= 8 ? 90 : 30;
  std::string sgr = "\x1b[0;" + std::to_string(base + kTerminalColour[foreground & 7]) + ';' +
                    std::to_string(40 + kTerminalColour[(attribute >> 4) & 7]);
  if ((attribute & 0x80) != 0) sgr += ";5";
  return sgr + 'm';
}

}  // namespace

// A keyboard goes raw whether or not there is a screen to draw on: keys
// typed on a cooked one would never end an answer.
Screen::Screen(Terminal& terminal)
    : terminal_(terminal),
      rows_(screen_rows(terminal)),
      cells_(static_cast<std::size_t>(rows_) * kColumns),
      drawing_(terminal.present()),
      holding_modes_(drawing_ || terminal.has_keyboard()) {
  if (holding_modes_ && !terminal_.enter_raw_mode()) {
    holding_modes_ = false;
    drawing_ = false;
    modes_refused_ = true;
  }
  if (!drawing_) return;
  // Scrolling happens inside the text area only, so the last row stays put.
  pending_ = scroll_region(text_rows());
  terminal_.on_continued([this] { redraw(); });
}

Screen::~Screen() { terminal_.on_continued(nullptr); }

const Cell& Screen::cell(int row, int column) const {
  return cells_.at(static_cast<std::size_t>(row - 1) * kColumns + (column - 1));
}

Cell& Screen::at(int row, int column) {
  return cells_.at(static_cast<std::size_t>(row - 1) * kColumns + (column - 1));
}

std::string Screen::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(cell(row, column).character);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void Screen::set_foreground(int colour) {
  std::uint8_t blink = (colour & 0x10) != 0 ? 0x80 : 0;
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | blink | (colour & 0x0F));
}

void Screen::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute_});
  cursor_row_ = 1;
  cursor_column_ = 1;
  if (!drawing_) return;
  drawn_attribute_ = -1;  // cleared cells must take the current colours
  draw_colours(attribute_);
  pending_ += "\x1b[2J\x1b[H";
  drawn_row_ = 1;
  drawn_column_ = 1;
}

void Screen::put_character(unsigned char c) {
  if (cursor_column_ > kColumns) end_line();
  const Cell& put = at(cursor_row_, cursor_column_) = Cell{c, attribute_};
  if (drawing_) draw_cell(cursor_row_, cursor_column_, put);
  ++cursor_column_;
}

void Screen::end_line() {
  cursor_column_ = 1;
  if (cursor_row_ < text_rows()) {
    ++cursor_row_;
    return;
  }
  cursor_row_ = text_rows();
  scroll_text_area();
}

void Screen::move_cursor(int row, int column) {
  cursor_row_ = std::clamp(row, 1, text_rows());
  cursor_column_ = std::clamp(column, 1, kColumns);
}

void Screen::bell() {
  if (drawing_) pending_ += '\a';
}

// The terminal learns where an ending it has to handle alone would leave
// the cursor: where restore() would.
void Screen::flush() {
  if (!drawing_) return;
  draw_cursor_to(cursor_row_, std::min(cursor_column_, kColumns));
  write_pending();
  terminal_.set_resting_row(resting_row());
}

// What another program left on the terminal is cleared first, beyond the
// 80 columns too.
void Screen::redraw() {
  if (!drawing_) return;
  pending_ += "\x1b[0m\x1b[2J" + scroll_region(text_rows());
  drawn_attribute_ = -1;
  forget_drawn_cursor();
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= kColumns; ++column) draw_cell(row, column, cell(row, column));
  }
  flush();
}

void Screen::restore() {
  terminal_.on_continued(nullptr);
  if (drawing_) {
    pending_ += "\x1b[r\x1b[0m" + cursor_position(resting_row(), 1);
    write_pending();
    drawing_ = false;
  }
  if (holding_modes_) terminal_.restore();
  holding_modes_ = false;
}

int Screen::resting_row() const { return cursor_column_ > 1 ? cursor_row_ + 1 : cursor_row_; }

void Screen::blank_row(int row) {
  std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(row - 1) * kColumns, kColumns,
              Cell{' ', attribute_});
}

void Screen::scroll_text_area() {
  auto text_end = cells_.begin() + static_cast<std::ptrdiff_t>(text_rows()) * kColumns;
  std::copy(cells_.begin() + kColumns, text_end, cells_.begin());
  blank_row(text_rows());
  ++scrolls_;
  if (drawing_) draw_scroll();
}

void Screen::draw_cell(int row, int column, const Cell& cell) {
  draw_cursor_to(row, column);
  draw_colours(cell.attribute);
  pending_ += glyph_for_byte(cell.character);
  // After column 80 terminals differ on where the cursor is (pending wrap),
  // so the next drawing places it again.
  if (column < kColumns) {
    drawn_column_ = column + 1;
  } else {
    forget_drawn_cursor();
  }
}

// A line feed on the bottom row of the scroll region moves the region up and
// blanks its bottom row in the terminal's current colours.
void Screen::draw_scroll() {
  draw_colours(attribute_);
  draw_cursor_to(text_rows(), 1);
  pending_ += '\n';
}

void Screen::draw_cursor_to(int row, int column) {
  if (row == drawn_row_ && column == drawn_column_) return;
  pending_ += cursor_position(row, column);
  drawn_row_ = row;
  drawn_column_ = column;
}

void Screen::draw_colours(std::uint8_t attribute) {
  if (attribute == drawn_attribute_) return;
  pending_ += colour_sequence(attribute);
  drawn_attribute_ = attribute;
}

void Screen::forget_drawn_cursor() {
  drawn_row_ = 0;
  drawn_column_ = 0;
}

void Screen::write_pending() {
  if (pending_.empty()) return;
  terminal_.write(pending_);
  pending_.clear();
}

}  // namespace trivert
