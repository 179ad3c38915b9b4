/*
 * Drives the line editor with short key scripts and checks the line, the point, the insert mode
 * and the outcomes. keys() turns a script into keys, and press_all() feeds them to one editor in
 * order. The table covers the line and point left by a script, starting from a new editor for each
 * row. Separate tests cover the insert mode, what press() returns, and the 255-character limit,
 * for which a fixture supplies a line that is already full.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/test_case_label.h"

namespace trivert {
namespace {

using enum KeyName;

// Key scripts: plain characters type themselves, <Name> is one named key.
std::vector<Key> keys(const std::string& script) {
  // Built once, on the first call. The names are the spellings allowed between the angle brackets,
  // and case matters.
  static const std::map<std::string, KeyName> kNames{
      {"Enter", kEnter}, {"LF", kLineFeed},       {"BS", kBackspace},
      {"Del", kDelete},  {"Esc", kEscape},        {"CtrlEnd", kCtrlEnd},
      {"Left", kLeft},   {"Right", kRight},       {"Home", kHome},
      {"End", kEnd},     {"WordLeft", kWordLeft}, {"WordRight", kWordRight},
      {"Tab", kTab},     {"Ins", kInsert},        {"Break", kBreak},
      {"Bell", kBell},   {"Ignored", kIgnored},   {"EOF", kEndOfInput},
  };
  std::vector<Key> result;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      result.push_back({kCharacter, static_cast<unsigned char>(script[i])});
      continue;
    }
    // A '<' opens a key name wherever it stands, so a script cannot type that character, and each
    // one needs its closing '>'.
    const std::size_t close = script.find('>', i);
    // For "<Left>" at i = 0, close is 5 and the four characters from index 1 are the name. at()
    // throws on an unknown name, so a misspelt key fails the test instead of being skipped.
    result.push_back({kNames.at(script.substr(i + 1, close - i - 1)), 0});
    // Stops on the '>' itself; the loop's increment then moves past it.
    i = close;
  }
  return result;
}

// Returns the outcome of the last key alone: a bell earlier in the script is not reported, and an
// empty script gives kGoOn.
EditOutcome press_all(LineEditor& editor, const std::string& script) {
  EditOutcome last = EditOutcome::kGoOn;
  for (const Key& key : keys(script)) last = editor.press(key);
  return last;
}

// The point counts from 0 and stands before the character with that index, so a point equal to the
// line's length is the end of the line. The script is also the field given to label_by().
struct EditCase {
  const char* keys;
  const char* line;
  std::size_t point;
};

class LineEditorKeys : public ::testing::TestWithParam<EditCase> {};

// Each row gets a new editor, so it begins with an empty line, point 0 and overwriting.
TEST_P(LineEditorKeys, GiveLineAndPoint) {
  LineEditor editor;
  press_all(editor, GetParam().keys);
  EXPECT_EQ(editor.line(), GetParam().line);
  EXPECT_EQ(editor.point(), GetParam().point);
}

// Rows that end by typing a letter reveal the insert mode through the text. In
// "abcd<Left><Ins><BS>X" the point goes from 4 to 3, Backspace removes the c and leaves 2, and X
// is inserted to give "abXd" with point 3. Tab follows the mode too: from point 3 of "abcdefghij"
// it overwrites five characters with blanks and stops at 8, whereas after Ins the text moves right
// instead.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditorKeys,
    ::testing::Values(
        // Typing: overwrite by default, insert after Ins.
        EditCase{"abc", "abc", 3}, EditCase{"abc<Home>X", "Xbc", 1},
        EditCase{"abc<Home><Ins>X", "Xabc", 1},
        // The moves switch insert mode off; Del, Backspace and Tab keep it.
        EditCase{"abc<Home><Ins>X<Left>Y", "Yabc", 1}, EditCase{"abc<Home><Ins><Del>X", "Xbc", 1},
        EditCase{"abc<Ins><Esc>XY<Home>Z", "ZY", 1}, EditCase{"abc<Home><Ins><LF>X", "Xbc", 1},
        EditCase{"abcd<Left><Ins><BS>X", "abXd", 3},
        EditCase{"abc<Home><Ins><Tab>x", "        xabc", 9},
        // Deleting.
        EditCase{"abc<BS>", "ab", 2}, EditCase{"abc<Home><BS>", "bc", 0}, EditCase{"<BS>", "", 0},
        EditCase{"abc<Left><Del>", "ab", 2}, EditCase{"abc<Del>", "abc", 3},
        EditCase{"abc<Left><Esc>", "", 0}, EditCase{"abcdef<Left><Left><Left><CtrlEnd>", "abc", 3},
        EditCase{"abc<Home><CtrlEnd>", "", 0},
        // Moving.
        EditCase{"ab<Right>", "ab ", 3}, EditCase{"ab<Home><Right>", "ab", 1},
        EditCase{"<Left>", "", 0}, EditCase{"abc<Home><End>", "abc", 3},
        // Word moves: a word is letters and digits only.
        EditCase{"one two<WordLeft>", "one two", 4},
        EditCase{"one two<Left><WordLeft>", "one two", 4},
        EditCase{"one two<WordLeft><WordLeft>", "one two", 0},
        EditCase{"-- ..<WordLeft>", "-- ..", 0}, EditCase{"a1,b2<WordLeft>", "a1,b2", 3},
        EditCase{"one two<Home><WordRight>", "one two", 4},
        EditCase{"one two<Home><WordRight><WordRight>", "one two", 7},
        EditCase{"one --<Home><WordRight>", "one --", 6},
        EditCase{"a,b<Home><WordRight>", "a,b", 2},
        // Tab: to the next multiple of 8, one to eight blanks.
        EditCase{"<Tab>", "        ", 8}, EditCase{"abc<Tab>", "abc     ", 8},
        EditCase{"abcdefg<Tab>", "abcdefg ", 8}, EditCase{"abcdefgh<Tab>", "abcdefgh        ", 16},
        EditCase{"abcdefghij<Home><Tab>", "        ij", 8},
        EditCase{"abcdefghij<Home><Right><Right><Right><Tab>", "abc     ij", 8},
        // Keys that change nothing.
        EditCase{"ab<Left><Bell><Ignored><EOF>", "ab", 1}, EditCase{"ab<Enter>", "ab", 2},
        EditCase{"ab<Break>", "ab", 2}),
    label_by(&EditCase::keys));

TEST(LineEditor, InsertModeStartsOffAndOnlyChosenKeysChangeIt) {
  LineEditor editor;
  EXPECT_FALSE(editor.insert_mode());
  // Backspace takes the a away again and Del finds nothing at the point; the mode must survive
  // keys with and without an effect on the line.
  press_all(editor, "<Ins>a<BS><Del><Tab><Bell><Ignored>");
  EXPECT_TRUE(editor.insert_mode());
  // A line feed leaves the text alone but still switches insert mode off.
  press_all(editor, "<LF>");
  EXPECT_FALSE(editor.insert_mode());
  press_all(editor, "<Ins><Ins>");
  EXPECT_FALSE(editor.insert_mode());
}

// One editor takes all five keys in turn. Neither kBreak nor kLineEnded closes it, so stopping is
// up to the caller.
TEST(LineEditor, OutcomesTellTheCaller) {
  LineEditor editor;
  EXPECT_EQ(editor.press({kCharacter, 'a'}), EditOutcome::kGoOn);
  EXPECT_EQ(editor.press({kBell, 0}), EditOutcome::kBell);
  EXPECT_EQ(editor.press({kBreak, 0}), EditOutcome::kBreak);
  EXPECT_EQ(editor.press({kEnter, 0}), EditOutcome::kLineEnded);
  EXPECT_EQ(editor.press({kIgnored, 0}), EditOutcome::kGoOn);
}

// Every key that adds characters stops at 255 with the bell.
class FullLine : public ::testing::Test {
 protected:
  // Typing 255 characters just fits, since the limit is tested before each one is added. The point
  // ends at 255, behind the last x.
  FullLine() { press_all(editor, std::string(LineEditor::kMaxLength, 'x')); }
  LineEditor editor;
};

// At the end of the line there is nothing to overwrite, so a character has to be appended even
// with insert mode off, and Right would have to add a blank. Both must leave the line and point as
// they were.
TEST_F(FullLine, RefusesAppendedCharacterAndRightAtTheEnd) {
  EXPECT_EQ(editor.press({kCharacter, 'y'}), EditOutcome::kBell);
  EXPECT_EQ(editor.press({kRight, 0}), EditOutcome::kBell);
  EXPECT_EQ(editor.line(), std::string(255, 'x'));
  EXPECT_EQ(editor.point(), 255u);
}

TEST_F(FullLine, RefusesInsertButStillOverwrites) {
  press_all(editor, "<Home><Ins>");
  EXPECT_EQ(editor.press({kCharacter, 'y'}), EditOutcome::kBell);
  EXPECT_EQ(editor.point(), 0u);
  // The point is already 0; Home is pressed to switch insert mode off. The same y then replaces
  // the first x, which needs no room.
  press_all(editor, "<Home>y");
  EXPECT_EQ(editor.line(), "y" + std::string(254, 'x'));
}

// From point 250 the next tab stop is 256, because 250 % 8 is 2 and 8 - 2 is 6. The blanks are
// typed one at a time, so the five that fit stay in the line although the key as a whole reports
// the bell.
TEST(LineEditor, TabTakesTheBlanksThatFitAndRingsForTheRest) {
  LineEditor editor;
  press_all(editor, std::string(250, 'x'));
  EXPECT_EQ(editor.press({kTab, 0}), EditOutcome::kBell);  // six blanks asked, five fit
  EXPECT_EQ(editor.line(), std::string(250, 'x') + "     ");
  EXPECT_EQ(editor.point(), 255u);
}

}  // namespace
}  // namespace trivert
