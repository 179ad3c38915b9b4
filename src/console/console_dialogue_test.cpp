/*
 * Drives ConsoleDialogue on an in-memory platform and checks the screen cells, the redirected
 * output and the way a question ends. A test sets up the streams and usually queues its keys
 * first, because a question keeps reading until Enter, a break or a failure ends it. The expected
 * rows and columns follow from 80-column rows and from the "? " put after each prompt. Later tests
 * send input, output or both elsewhere and check which text still reaches the screen.
 */
#include "console/console_dialogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "console/console_places.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlK = 11;  // Home
constexpr char kCtrlU = 21;  // Esc

// A console dialogue on the in-memory platform. Redirect the streams before
// the first use of console(): the dialogue looks at them once.
class ConsoleDialogueTest : public ::testing::Test {
 protected:
  // Built on first use because the constructor picks the key source and stores both redirection
  // flags. A redirect, or a new keyboard such as MemoryTerminal(3), has to be in place before this
  // call.
  ConsoleDialogue& console() {
    if (!console_) console_.emplace(platform, end);
    return *console_;
  }
  const Screen& screen() { return console().screen(); }
  std::string row(int n) { return screen().row_text(n); }

  // The status the program ended with, or -1 when it did not end.
  int exit_status(const std::function<void()>& action) {
    // On this platform an exit arrives as a ProcessExited exception, so control comes back here
    // with the status instead of ending the test run.
    try {
      action();
    } catch (const ProcessExited& exited) {
      return exited.status;
    }
    return -1;
  }

  // The keys run out before Enter: the failure leaves the screen as the
  // editor last drew it.
  void edit_without_enter(const std::string& keys) {
    // The prompt "P" shows as "P? ", so the answer starts at column 4 in the tests that use this.
    platform.keyboard.type(keys);
    EXPECT_THROW(console().ask_text("P"), RunFailure);
  }

  void show_lines(int count) {
    // Appended rather than "L" + ..., which MinGW's GCC 12 takes for an
    // overlapping copy.
    for (int n = 1; n <= count; ++n) {
      std::string line = "L";
      line += std::to_string(n);
      console().show_line(line);
    }
  }

  // Members are destroyed in reverse order, so the dialogue goes first, while the platform and the
  // program end it borrows still exist.
  MemoryPlatform platform;
  ProgramEnd end{platform};

 private:
  std::optional<ConsoleDialogue> console_;
};

TEST_F(ConsoleDialogueTest, TenLinesAfterClearingLeaveTheCursorOnRowEleven) {
  console().clear_screen();
  show_lines(10);
  EXPECT_EQ(row(10), "L10");
  EXPECT_EQ(screen().cursor_row(), 11);
  EXPECT_EQ(screen().cursor_column(), 1);
}

TEST_F(ConsoleDialogueTest, LineTooLongForTheRestOfTheRowStartsOnTheNext) {
  // A report without CR LF leaves the cursor in its row, here at column 71. That leaves room for
  // 10 characters, so the 20 that follow move to row 2.
  console().write_report(std::string(70, 'x'));
  console().show_line(std::string(20, 'y'));
  EXPECT_EQ(row(2), std::string(20, 'y'));
  EXPECT_EQ(screen().cursor_row(), 3);
}

TEST_F(ConsoleDialogueTest, ColourOutsideTheRangeIsIllegalFunctionCall) {
  console().set_text_colour(3);
  console().show_line("c");
  EXPECT_EQ(screen().cell(1, 1).attribute, 0x03);
  // The nearest values on either side of the range 0 to 31.
  for (int colour : {-1, 32}) {
    try {
      console().set_text_colour(colour);
      ADD_FAILURE() << colour << " was taken";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code(), code::kIllegalFunctionCall);
    }
  }
}

TEST_F(ConsoleDialogueTest, TextAnswerStandsAfterThePromptAndEndsItsRow) {
  platform.keyboard.type("abc\r");
  EXPECT_EQ(console().ask_text("Input  Filename "), "abc");
  EXPECT_EQ(row(1), "Input  Filename ? abc");
  EXPECT_EQ(screen().cursor_row(), 2);
  EXPECT_EQ(screen().cursor_column(), 1);
  // The watch lasts only as long as read_answer_line, whose BreakWatch switches it off on return.
  EXPECT_FALSE(platform.keyboard.watching_break());
}

TEST_F(ConsoleDialogueTest, RejectedAnswerLeavesAnEmptyRowAndRedoFromStart) {
  // The bare comma makes the first answer unfit. Inside quotes it belongs to the text, and the
  // quotes stay on the screen but not in the returned answer.
  platform.keyboard.type("a,b\r\"a,b\"\r");
  EXPECT_EQ(console().ask_text("Q "), "a,b");
  EXPECT_EQ(row(1), "Q ? a,b");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "Redo from start");
  EXPECT_EQ(row(4), "Q ? \"a,b\"");
  EXPECT_EQ(screen().cursor_row(), 5);
}

TEST_F(ConsoleDialogueTest, OverflowStandsBetweenTheEmptyRowAndRedoFromStart) {
  // 1E39 is above the largest float, about 3.4E38. This rejection carries a message, so the new
  // question stands one row lower than after one without.
  platform.keyboard.type("1E39\r2\r");
  EXPECT_EQ(console().ask_number("Enter Z Extrusion Value "), 2.0f);
  EXPECT_EQ(row(1), "Enter Z Extrusion Value ? 1E39");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "Overflow");
  EXPECT_EQ(row(4), "Redo from start");
  EXPECT_EQ(row(5), "Enter Z Extrusion Value ? 2");
}

TEST_F(ConsoleDialogueTest, LongAnswerContinuesOnTheNextRow) {
  const std::string answer(70, 'a');  // "P? " and 77 characters fill row 1
  // Prompt and answer take 3 + 160 = 163 cells, which is two full rows and 3 cells on row 3.
  platform.keyboard.type(answer + std::string(90, 'b') + "\r");
  EXPECT_EQ(console().ask_text("P"), answer + std::string(90, 'b'));
  EXPECT_EQ(row(1), "P? " + answer + std::string(7, 'b'));
  EXPECT_EQ(row(2), std::string(80, 'b'));
  EXPECT_EQ(row(3), std::string(3, 'b'));
  EXPECT_EQ(screen().cursor_row(), 4);
}

TEST_F(ConsoleDialogueTest, CursorFollowsTheEditingPoint) {
  // Home goes to index 0 and the two Right keys to index 2. With the line starting at cell 3, that
  // is cell 5, or column 6 of row 1.
  edit_without_enter(std::string(100, 'a') + kCtrlK + "\x1b[C\x1b[C");
  EXPECT_EQ(screen().cursor_row(), 1);
  EXPECT_EQ(screen().cursor_column(), 6);
}

TEST_F(ConsoleDialogueTest, CursorPastAFullRowGoesToTheNextRow) {
  // 3 + 77 characters fill exactly 80 cells, so the editing point lies on cell 80, the first of
  // row 2.
  edit_without_enter(std::string(77, 'a'));
  EXPECT_EQ(screen().cursor_row(), 2);
  EXPECT_EQ(screen().cursor_column(), 1);
}

TEST_F(ConsoleDialogueTest, AShorterLineBlanksWhatTheLongerOneLeft) {
  // Esc empties the line, yet show() still runs over all 100 cells drawn before and writes blanks
  // there, including those on row 2.
  edit_without_enter(std::string(100, 'a') + kCtrlU + "xy");
  EXPECT_EQ(row(1), "P? xy");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(screen().cursor_column(), 6);
}

// 23 lines bring the cursor to row 24, the bottom of the text area.
TEST_F(ConsoleDialogueTest, LongAnswerOnTheBottomRowScrollsTheTextArea) {
  console().clear_screen();
  show_lines(23);
  // The question starts on row 24 and takes 103 cells, so its second row scrolls the area once.
  // Ending the answer on the bottom row scrolls it again, which moves the prompt from row 24 to
  // row 22.
  platform.keyboard.type(std::string(100, 'a') + "\r");
  console().ask_text("P");
  EXPECT_EQ(row(1), "L3");
  EXPECT_EQ(row(22), "P? " + std::string(77, 'a'));
  EXPECT_EQ(row(23), std::string(23, 'a'));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(screen().cursor_row(), 24);
  EXPECT_EQ(screen().scrolls(), 2);
}

TEST_F(ConsoleDialogueTest, ShortenedAnswerAfterScrollingKeepsItsPlace) {
  console().clear_screen();
  show_lines(23);
  // The long line scrolls once, and the view moves its start up by 80 cells to match. Without
  // that, "ab" would be drawn a row below its prompt. Enter then moves from row 23 to row 24 with
  // no second scroll.
  platform.keyboard.type(std::string(100, 'a') + kCtrlU + "ab\r");
  EXPECT_EQ(console().ask_text("P"), "ab");
  EXPECT_EQ(row(23), "P? ab");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(screen().cursor_row(), 24);
  EXPECT_EQ(screen().scrolls(), 1);
}

// Two text rows cannot hold a long answer: its start scrolls off the top.
TEST_F(ConsoleDialogueTest, AnswerLongerThanTheTextAreaKeepsItsTailInView) {
  platform.keyboard = MemoryTerminal(3);
  // 3 + 197 = 200 cells make rows of 80, 80 and 40. Enter scrolls once more, so only the last 40
  // cells remain, above an empty row.
  platform.keyboard.type(std::string(150, 'a') + std::string(47, 'b') + kCtrlK + "\r");
  EXPECT_EQ(console().ask_text("P").size(), 197u);
  EXPECT_EQ(row(1), std::string(40, 'b'));  // the last of 200 cells, "P? " included
  EXPECT_EQ(row(2), "");
}

TEST_F(ConsoleDialogueTest, CursorOfAScrolledOffEditingPointWaitsAtTheTop) {
  platform.keyboard = MemoryTerminal(3);
  // 203 cells need three rows, so the area scrolls once and the line's start moves to cell 3 - 80
  // = -77. Home asks for that cell, which is off the screen.
  edit_without_enter(std::string(200, 'a') + kCtrlK);
  EXPECT_EQ(screen().cursor_row(), 1);
  EXPECT_EQ(screen().cursor_column(), 1);
}

TEST_F(ConsoleDialogueTest, TypingPastTheLimitSoundsTheBellOnTheScreen) {
  platform.standard.redirect_output();
  // With the output redirected, the bell for the 256th character must still go to the terminal and
  // leave no byte in the output.
  platform.keyboard.type(std::string(256, 'a') + "\r");
  EXPECT_EQ(console().ask_text("P").size(), 255u);
  EXPECT_NE(platform.keyboard.written().find('\a'), std::string::npos);
  EXPECT_EQ(platform.standard.output().find('\a'), std::string::npos);
}

TEST_F(ConsoleDialogueTest, BreakMarkFollowsTheWholeAnswerAndTheProgramEnds) {
  // Home puts the editing point before "abc", so the mark would overwrite the answer if break_off
  // did not first move the cursor to the line's end. The final "k" answers the key request on row
  // 2.
  platform.keyboard.type(std::string("abc") + kCtrlK + kCtrlC + "k");
  EXPECT_EQ(exit_status([&] { console().ask_text("P"); }), 130);
  EXPECT_EQ(row(1), "P? abc*Break*");
  EXPECT_EQ(row(2), "Hit any key to return to system");
  EXPECT_FALSE(platform.keyboard.watching_break());
  EXPECT_EQ(platform.keyboard.restores(), 1);
}

TEST_F(ConsoleDialogueTest, BreakSignalWhileTheQuestionWaitsBreaksItOff) {
  platform.keyboard.type("ab");
  // No Ctrl-C byte is typed here: the read itself reports an interrupt, which TerminalKeys turns
  // into the same break key.
  platform.keyboard.interrupt();
  EXPECT_EQ(exit_status([&] { console().ask_text("P"); }), 130);
  EXPECT_EQ(row(1), "P? ab*Break*");
}

TEST_F(ConsoleDialogueTest, ReportLinesEndWithTheirCrLfOnTheScreen) {
  console().show_line("text");
  // The leading CR LF ends the empty row 2, so the message lands on row 3.
  console().write_report("\r\nFile not found\r\n");
  EXPECT_EQ(row(3), "File not found");
  EXPECT_EQ(screen().cursor_row(), 4);
  EXPECT_EQ(screen().cursor_column(), 1);
}

TEST_F(ConsoleDialogueTest, ConsoleThatRefusesItsModesEndsTheRunBeforeDrawing) {
  platform.keyboard.refuse_raw_mode();
  // The exit comes from inside the constructor, before it attaches itself to the program end.
  EXPECT_EQ(exit_status([&] { console(); }), 1);
  EXPECT_NE(platform.standard.errors().find("virtual terminal mode"), std::string::npos);
  EXPECT_EQ(platform.standard.errors().back(), '\n');
  EXPECT_EQ(platform.keyboard.written(), "");
  EXPECT_EQ(platform.standard.output(), "");
  EXPECT_FALSE(platform.keyboard.raw());
}

TEST_F(ConsoleDialogueTest, LeavingTheScreenHandsTheTerminalBack) {
  console().leave_screen();
  EXPECT_EQ(platform.keyboard.restores(), 1);
  EXPECT_FALSE(platform.keyboard.raw());
}

// Bytes of redirected standard input act as keys.
TEST_F(ConsoleDialogueTest, RedirectedInputBytesAreKeys) {
  // The tab fills up to the next multiple of 8, so "a" gets 7 blanks. The line feed after each
  // carriage return must not count as an empty answer. "1,2" is no single number and costs rows 2
  // to 4.
  platform.standard.redirect_input("a\tb\r\n1,2\r\n7\r\n");
  EXPECT_EQ(console().ask_text("P"), "a       b");
  EXPECT_EQ(console().ask_number("N"), 7.0f);
  EXPECT_EQ(row(1), "P? a       b");
  EXPECT_EQ(row(2), "N? 1,2");
  EXPECT_EQ(row(5), "N? 7");
}

TEST_F(ConsoleDialogueTest, RedirectedInputRunningOutIsInputPastEndOfFile) {
  platform.standard.redirect_input("abc");  // no carriage return: never taken
  try {
    console().ask_text("P");
    FAIL() << "the answer was taken";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code(), code::kInputPastEndOfFile);
    EXPECT_EQ(failure.location().area, Area::kConversion);
    EXPECT_EQ(failure.location().place,
              static_cast<std::uint16_t>(ConsolePlace::kAnswerInputEnded));
  }
  // The failure leaves read_answer_line as an exception, and unwinding still runs the BreakWatch
  // destructor.
  EXPECT_FALSE(platform.keyboard.watching_break());
}

TEST_F(ConsoleDialogueTest, RedirectedCtrlCBreaksWithoutKeyWait) {
  platform.standard.redirect_input("ab\x03z\r");
  EXPECT_EQ(exit_status([&] { console().ask_text("P"); }), 130);
  EXPECT_EQ(row(1), "P? ab*Break*");
  // An empty row under the mark shows that no key was asked for.
  EXPECT_EQ(row(2), "");
}

TEST_F(ConsoleDialogueTest, RedirectedOutputGetsPlainLinesAndTheAnswers) {
  platform.standard.redirect_output();
  console().clear_screen();
  console().set_text_colour(3);
  console().show_line(std::string(100, 'x'));
  platform.keyboard.type("a,b\rok\r");
  EXPECT_EQ(console().ask_text("Q "), "ok");
  // The 100 characters stay on one line, since row width counts only on a screen. Each answer is
  // written out when Enter ends it, rejected ones included.
  EXPECT_EQ(platform.standard.output(),
            std::string(100, 'x') + "\r\nQ ? a,b\r\n\r\nRedo from start\r\nQ ? ok\r\n");
  // The answers were still typed on the screen, one row each.
  EXPECT_EQ(row(1), "a,b");
  EXPECT_EQ(row(2), "ok");
  EXPECT_EQ(screen().cursor_row(), 3);
}

TEST_F(ConsoleDialogueTest, BothRedirectedLeaveTheScreenAlone) {
  platform.standard.redirect_output();
  // "ab" is missing from the expected output because an answer is written only once Enter ends it,
  // and the break comes first.
  platform.standard.redirect_input("in.vtx\r\nab\x03");
  EXPECT_EQ(console().ask_text("Input  Filename "), "in.vtx");
  EXPECT_EQ(exit_status([&] { console().ask_text("Output Filename "); }), 130);
  EXPECT_EQ(platform.standard.output(),
            "Input  Filename ? in.vtx\r\nOutput Filename ? *Break*\r\n");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(screen().cursor_row(), 1);
}

TEST_F(ConsoleDialogueTest, ReportGoesToARedirectedOutputAsItIs) {
  platform.standard.redirect_output();
  console().write_report("\r\nFile not found\r\n");
  EXPECT_EQ(platform.standard.output(), "\r\nFile not found\r\n");
  EXPECT_EQ(row(2), "");
}

}  // namespace
}  // namespace trivert
