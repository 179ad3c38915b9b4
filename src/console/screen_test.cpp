#include "console/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/memory_terminal.h"

namespace trivert {
namespace {

void write_text(Screen& screen, std::string_view text) {
  // Where char is signed, a byte such as 0xC8 would otherwise arrive as a negative number instead
  // of 200.
  for (char c : text) screen.put_character(static_cast<unsigned char>(c));
}

void show_line(Screen& screen, std::string_view text) {
  write_text(screen, text);
  screen.end_line();
}

// Shows the lines "line 1", "line 2", ... on a cleared screen.
void show_numbered_lines(Screen& screen, int count) {
  for (int n = 1; n <= count; ++n) show_line(screen, "line " + std::to_string(n));
}

struct ModelCase {
  std::string name;
  std::function<void(Screen&)> operations;
  std::map<int, std::string> rows;  // rows to check; the others need not be blank
  int cursor_row;
  int cursor_column;
  // Scrolls since the screen was made; clearing does not set the count back.
  long scrolls;
};

class ScreenModelTest : public testing::TestWithParam<ModelCase> {};

// Runs one table row. The clear comes first, so the expected rows and cursor count from row 1,
// column 1.
TEST_P(ScreenModelTest, GivesRowsAndCursor) {
  const ModelCase& c = GetParam();
  MemoryTerminal terminal;
  Screen screen(terminal);
  screen.clear();
  c.operations(screen);
  for (const auto& [row, text] : c.rows) EXPECT_EQ(screen.row_text(row), text) << "row " << row;
  EXPECT_EQ(screen.cursor_row(), c.cursor_row);
  EXPECT_EQ(screen.cursor_column(), c.cursor_column);
  EXPECT_EQ(screen.scrolls(), c.scrolls);
}

// Exactly one row wide, so the next character is the first that must wrap.
const std::string kFullRow(80, 'a');

// A full row leaves the cursor waiting at column 80, and the wrap happens only when another
// character comes. That is why 80 characters and a line end finish on row 2, not row 3, while an
// 81st character lands in row 2, column 1. The case with no rows to check tests only that the
// cursor is held to row 24, column 80.
INSTANTIATE_TEST_SUITE_P(
    Operations, ScreenModelTest,
    testing::Values(
        ModelCase{"TenLinesLeaveCursorOnRow11",
                  [](Screen& s) { show_numbered_lines(s, 10); },
                  {{1, "line 1"}, {10, "line 10"}, {11, ""}},
                  11,
                  1,
                  0},
        ModelCase{"CharacterPastColumn80GoesToNextRow",
                  [](Screen& s) { write_text(s, kFullRow + "b"); },
                  {{1, kFullRow}, {2, "b"}},
                  2,
                  2,
                  0},
        ModelCase{"FullRowThenLineEndEndsOneLineOnly",
                  [](Screen& s) { show_line(s, kFullRow); },
                  {{1, kFullRow}, {2, ""}},
                  2,
                  1,
                  0},
        ModelCase{"LineEndOnBottomTextRowScrolls",
                  [](Screen& s) { show_numbered_lines(s, 24); },
                  {{1, "line 2"}, {23, "line 24"}, {24, ""}},
                  24,
                  1,
                  1},
        ModelCase{"WrapOnBottomTextRowScrolls",
                  [](Screen& s) {
                    // The x fills the last cell of the text area without scrolling. The y then has
                    // to wrap, which moves the x up to row 23 and puts the y on row 24.
                    s.move_cursor(24, 80);
                    write_text(s, "xy");
                  },
                  {{23, std::string(79, ' ') + "x"}, {24, "y"}},
                  24,
                  2,
                  1},
        ModelCase{"ClearAfterTextBlanksAndHomes",
                  [](Screen& s) {
                    show_numbered_lines(s, 30);
                    s.clear();
                  },
                  {{1, ""}, {24, ""}},
                  1,
                  1,
                  7},
        ModelCase{
            "MoveCursorStaysInTextArea", [](Screen& s) { s.move_cursor(25, 99); }, {}, 24, 80, 0}),
    [](const testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

TEST(ScreenTest, RowsComeFromTerminalWithDefaultAndFloor) {
  // Zero and negative sizes count as unknown and give 25 rows; a size of 1 is raised to 2 so that
  // one text row remains. The first pair names its type so that the list's type can be deduced.
  for (auto [reported, expected] : {std::pair{0, 25}, {-1, 25}, {40, 40}, {1, 2}}) {
    MemoryTerminal terminal(reported);
    Screen screen(terminal);
    EXPECT_EQ(screen.rows(), expected) << reported;
    EXPECT_EQ(screen.text_rows(), expected - 1) << reported;
  }
}

// The low four bits of the attribute hold the colour, and 16 added to a colour becomes the blink
// bit 0x80: 19 is 16 + 3, stored as 0x83.
TEST(ScreenTest, ColoursGoIntoTheAttribute) {
  MemoryTerminal terminal;
  Screen screen(terminal);
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 0x07}));
  screen.set_foreground(3);
  screen.put_character('a');
  screen.set_foreground(19);  // cyan, blinking
  screen.put_character('b');
  screen.set_foreground(15);
  screen.put_character('c');
  EXPECT_EQ(screen.cell(1, 1), (Cell{'a', 0x03}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{'b', 0x83}));
  EXPECT_EQ(screen.cell(1, 3), (Cell{'c', 0x0F}));
}

TEST(ScreenTest, ClearTakesCurrentColoursOnEveryRow) {
  MemoryTerminal terminal;
  Screen screen(terminal);
  screen.set_foreground(3);
  screen.clear();
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 0x03}));
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 0x03}));
}

// Two colours tell the blanks apart: row 24, blanked by the scroll, has the new colour 7, while
// row 25 still has the 3 of the earlier clear.
TEST(ScreenTest, ScrollBlanksInCurrentColoursAndLeavesLastRow) {
  MemoryTerminal terminal;
  Screen screen(terminal);
  screen.set_foreground(3);
  screen.clear();
  screen.set_foreground(7);
  show_numbered_lines(screen, 24);
  EXPECT_EQ(screen.cell(24, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.cell(23, 1), (Cell{'l', 0x07}));
  EXPECT_EQ(screen.cell(25, 1), (Cell{' ', 0x03}));
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 0x03}));
}

// What reaches the terminal: the screen is cleared first, then only the
// bytes of the operation under test are looked at.
class ScreenDrawingTest : public testing::Test {
 protected:
  ScreenDrawingTest() {
    screen.clear();
    // Pushes the setup bytes out before they are discarded; left pending, they would turn up in
    // the first drawn().
    screen.flush();
    terminal.clear_written();
  }
  // Returns only the bytes since the last call, so one test can check several steps in turn.
  std::string drawn() {
    screen.flush();
    std::string bytes = terminal.written();
    terminal.clear_written();
    return bytes;
  }

  // Declared before the screen, which is built on it and is therefore destroyed first.
  MemoryTerminal terminal;
  Screen screen{terminal};
};

// With 30 rows the scroll region is 1 to 29, which keeps line feeds from moving row 30.
TEST(ScreenDrawing, StartsInRawModeWithScrollRegionAboveLastRow) {
  MemoryTerminal terminal(30);
  Screen screen(terminal);
  EXPECT_TRUE(terminal.raw());
  screen.clear();
  screen.flush();
  EXPECT_EQ(terminal.written(), "\x1b[1;29r\x1b[0;37;40m\x1b[2J\x1b[H");
}

TEST_F(ScreenDrawingTest, ClearSetsColoursBeforeErasing) {
  screen.set_foreground(3);
  screen.clear();
  EXPECT_EQ(drawn(), "\x1b[0;36;40m\x1b[2J\x1b[H");
}

// Screen colours and terminal colours number red and blue the other way round: 1 is blue, sent as
// 34, and 4 is red, sent as 31. Bright colours use the 90s, so 14 gives 93, and 20 is 16 + 4, red
// with blinking (5).
TEST_F(ScreenDrawingTest, ColourSequences) {
  for (auto [colour, sgr] : {std::pair{1, "\x1b[0;34;40m"},
                             {4, "\x1b[0;31;40m"},
                             {14, "\x1b[0;93;40m"},
                             {20, "\x1b[0;31;40;5m"}}) {
    screen.set_foreground(colour);
    screen.put_character('x');
    EXPECT_EQ(drawn(), std::string(sgr) + "x") << colour;
  }
}

TEST_F(ScreenDrawingTest, CharactersFollowOnWithoutPositioning) {
  write_text(screen, "ab");
  EXPECT_EQ(drawn(), "ab");
}

TEST_F(ScreenDrawingTest, CharacterAfterCursorMoveIsPlaced) {
  screen.move_cursor(5, 10);
  screen.put_character('a');
  EXPECT_EQ(drawn(), "\x1b[5;10Ha");
}

// Terminals differ in what they do after column 80, so the next row is addressed outright instead
// of relying on their own wrap.
TEST_F(ScreenDrawingTest, NextRowIsPlacedExplicitlyAfterColumn80) {
  write_text(screen, kFullRow);
  EXPECT_EQ(drawn(), kFullRow + "\x1b[1;80H");  // the cursor shown in column 80
  screen.put_character('b');
  EXPECT_EQ(drawn(), "\x1b[2;1Hb");
}

// A line feed scrolls only at the bottom of the scroll region, hence the move to row 24 just
// before it.
TEST_F(ScreenDrawingTest, ScrollIsLineFeedOnBottomTextRow) {
  screen.move_cursor(24, 1);
  screen.put_character('x');
  screen.end_line();
  EXPECT_EQ(drawn(), "\x1b[24;1Hx\x1b[24;1H\n");
}

// Bytes are code page 437 glyphs sent as UTF-8. Sent raw, 27 would start an escape sequence and 7
// would ring the bell.
TEST_F(ScreenDrawingTest, ControlAndHighBytesAreDrawnAsGlyphs) {
  for (auto [byte, glyph] : {std::pair<unsigned char, std::string_view>{1, "\xE2\x98\xBA"},
                             {200, "\xE2\x95\x9A"},
                             {27, "\xE2\x86\x90"},
                             {7, "\xE2\x80\xA2"}}) {
    screen.put_character(byte);
    EXPECT_EQ(drawn(), glyph) << int{byte};
  }
}

TEST_F(ScreenDrawingTest, BellIsByte7) {
  screen.bell();
  EXPECT_EQ(drawn(), "\a");
}

TEST_F(ScreenDrawingTest, FlushShowsCursorWhereModelHasIt) {
  screen.move_cursor(3, 7);
  EXPECT_EQ(drawn(), "\x1b[3;7H");
  // The terminal's cursor is already in place, so a second flush has nothing to send.
  EXPECT_EQ(drawn(), "");
}

TEST_F(ScreenDrawingTest, RestoreLeavesCursorBelowLastText) {
  screen.move_cursor(3, 1);
  write_text(screen, "abc");
  drawn();
  screen.restore();
  EXPECT_EQ(terminal.written(), "\x1b[r\x1b[0m\x1b[4;1H");
  EXPECT_FALSE(terminal.raw());
  EXPECT_EQ(terminal.restores(), 1);
  // After the first restore both calls are without effect. The bytes compared next are still those
  // of that first restore, as nothing has cleared them since.
  screen.put_character('x');
  screen.restore();
  EXPECT_EQ(drawn(), "\x1b[r\x1b[0m\x1b[4;1H");  // nothing after handing back
  EXPECT_EQ(terminal.restores(), 1);
}

// The cursor already stands on an empty row 2, so restoring does not go one row further down.
TEST_F(ScreenDrawingTest, RestoreAfterEndedLineStaysOnThatEmptyRow) {
  show_line(screen, "done");
  screen.restore();  // writes what was still pending, too
  EXPECT_EQ(drawn(), "done\x1b[r\x1b[0m\x1b[2;1H");
}

// Counts every write, even those the absent terminal would drop.
class AbsentTerminal : public MemoryTerminal {
 public:
  AbsentTerminal() : MemoryTerminal(25, false) {}
  void write(std::string_view) override { ++writes; }
  int writes = 0;
};

TEST(ScreenDrawing, NothingWrittenWithoutTerminal) {
  AbsentTerminal terminal;
  Screen screen(terminal);
  screen.clear();
  show_numbered_lines(screen, 30);
  screen.bell();
  screen.flush();
  screen.restore();
  EXPECT_EQ(terminal.writes, 0);
  EXPECT_FALSE(terminal.raw());
  EXPECT_EQ(terminal.restores(), 0);
  EXPECT_EQ(screen.row_text(23), "line 30");
}

// Continued after a stop, the terminal has the whole screen drawn again, in
// its colours, with the cursor where the model has it; once handed back,
// nothing is drawn.
TEST(ScreenRedraw, ContinuingDrawsEveryCellAgainUntilTheTerminalIsHandedBack) {
  MemoryTerminal terminal;
  Screen screen(terminal);
  screen.clear();
  screen.set_foreground(14);
  write_text(screen, "yellow");
  screen.set_foreground(7);
  screen.move_cursor(3, 5);
  write_text(screen, "\x82t\xe9");
  screen.move_cursor(3, 7);
  screen.flush();
  terminal.clear_written();
  terminal.continue_program();
  const std::string& drawn = terminal.written();
  EXPECT_TRUE(drawn.starts_with("\x1b[0m\x1b[2J\x1b[1;24r")) << drawn;
  EXPECT_NE(drawn.find("\x1b[1;1H\x1b[0;93;40myellow\x1b[0;37;40m "), std::string::npos);
  EXPECT_NE(drawn.find("\x1b[3;1H    \xc3\xa9t\xce\x98"), std::string::npos);
  EXPECT_TRUE(drawn.ends_with("\x1b[3;7H")) << drawn;
  screen.restore();
  terminal.clear_written();
  terminal.continue_program();
  EXPECT_EQ(terminal.written(), "");
}

}  // namespace
}  // namespace trivert
