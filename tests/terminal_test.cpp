// The built program in a real terminal (tmux, 80 by 25): what the screen
// shows, the editing keys, the break key, the key wait, and the terminal's
// settings handed back as they were found.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "program_runner.h"
#include "scene_layout.h"
#include "tmux_session.h"

namespace trivert::testing {
namespace {

// The foreground colour (SGR 30-37, 39 for the default) of the first
// character of each row, following the colour sequences across the rows.
std::vector<int> foreground_of_rows(const std::vector<std::string>& rows) {
  std::vector<int> colours(rows.size(), 0);
  int foreground = 39;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::string& text = rows[row];
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
        std::size_t end = text.find('m', i);
        std::string parameters = text.substr(i + 2, end - i - 2);
        for (std::size_t at = 0; at <= parameters.size();) {
          std::size_t next = std::min(parameters.find(';', at), parameters.size());
          int value = std::atoi(parameters.substr(at, next - at).c_str());
          if (value == 0 || value == 39) foreground = 39;
          if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97)) foreground = value;
          at = next + 1;
        }
        i = end;
      } else if (text[i] != ' ' && colours[row] == 0) {
        colours[row] = foreground;
      }
    }
  }
  return colours;
}

// Gives the key wait's short pause time to pass, so the key is not typed ahead.
void let_the_pause_pass() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder.write("in.vtx", kHeaderInput + "0 0 2\r\n1 0 2\r\n1 1 2\r\n");
    session = std::make_unique<TmuxSession>(folder);
    ASSERT_TRUE(session->wait_for("Input  Filename ? "));
  }

  void answer(const std::string& text) {
    session->type(text);
    session->keys("Enter");
  }

  TempFolder folder;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(TerminalTest, BannerPromptsAndEditingKeys) {
  // Edits that end as "in.vtx": insert at the start, append after End (which
  // leaves insert mode), rub out, a word move back, delete, insert again.
  session->type("n.vtx");
  session->keys("Home IC");
  session->type("i");
  session->keys("End");
  session->type("Q");
  session->keys("BSpace C-Left DC IC");
  session->type("v");
  session->keys("C-Right Enter");
  answer("out.inc");
  answer("n");
  ASSERT_TRUE(session->wait_for("Conversion Complete"));
  std::vector<std::string> rows = session->rows();
  EXPECT_EQ(rows[1], "/--------------------------------------------------------\\");
  EXPECT_EQ(rows[2], "| TRIVERT                                                |");
  EXPECT_EQ(rows[10], "\\--------------------------------------------------------/");
  EXPECT_EQ(rows[11], "");
  EXPECT_EQ(rows[12], "Input  Filename ? in.vtx");
  EXPECT_EQ(rows[13], "Output Filename ? out.inc");
  EXPECT_EQ(rows[14], "");
  EXPECT_EQ(rows[15], "Is the data file a Z Axis Extrusion (y/n) ? n");
  EXPECT_EQ(rows[16], "");
  EXPECT_EQ(rows[17], "Conversion Complete");
  std::vector<int> colours = foreground_of_rows(session->coloured_rows());
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(colours[row], 36) << "row " << row << " in cyan";
  for (int row : {12, 13, 15, 17}) EXPECT_EQ(colours[row], 37) << "row " << row << " in grey";
  EXPECT_EQ(session->wait_for_exit(), 0);
  EXPECT_EQ(session->settings_after(), session->settings_before());
  EXPECT_TRUE(folder.exists("out.inc"));
}

TEST_F(TerminalTest, OverflowAtTheOffsetQuestionAsksAgain) {
  answer("in.vtx");
  answer("out.inc");
  answer("y");
  ASSERT_TRUE(session->wait_for("Enter Z Extrusion Value ? "));
  answer("1E39");
  ASSERT_TRUE(session->wait_for("Redo from start"));
  std::vector<std::string> rows = session->rows();
  EXPECT_EQ(rows[17], "Enter Z Extrusion Value ? 1E39");
  EXPECT_EQ(rows[18], "");
  EXPECT_EQ(rows[19], "Overflow");
  EXPECT_EQ(rows[20], "Redo from start");
  EXPECT_EQ(rows[21], "Enter Z Extrusion Value ?");
  answer("1");
  ASSERT_TRUE(session->wait_for("Conversion Complete"));
  EXPECT_EQ(session->rows()[23], "Conversion Complete");
  EXPECT_EQ(session->wait_for_exit(), 0);
}

TEST_F(TerminalTest, BreakAtTheFirstQuestionWaitsForOneKey) {
  session->type("abc");
  session->keys("Home C-c");
  ASSERT_TRUE(session->wait_for("Hit any key to return to system"));
  std::vector<std::string> rows = session->rows();
  EXPECT_EQ(rows[12], "Input  Filename ? abc*Break*");
  EXPECT_EQ(rows[13], "Hit any key to return to system");
  EXPECT_FALSE(folder.exists(".exit-status"));
  let_the_pause_pass();
  session->type("k");
  EXPECT_EQ(session->wait_for_exit(), 130);
  EXPECT_EQ(session->settings_after(), session->settings_before());
}

TEST_F(TerminalTest, AReportWaitsForOneKey) {
  answer("missing.vtx");
  answer("out.inc");
  answer("n");
  ASSERT_TRUE(session->wait_for("Hit any key to return to system"));
  std::vector<std::string> rows = session->rows();
  EXPECT_EQ(rows[17], "");
  EXPECT_EQ(
      rows[18].rfind("File not found in line No line number in module TRIVERT  at address ", 0), 0u)
      << rows[18];
  EXPECT_EQ(rows[19], "");
  EXPECT_EQ(rows[20], "Hit any key to return to system");
  let_the_pause_pass();
  session->type("x");
  EXPECT_EQ(session->wait_for_exit(), 1);
  EXPECT_EQ(session->settings_after(), session->settings_before());
  EXPECT_FALSE(folder.exists("out.inc"));
}

// A key that sends several bytes ends the key wait whole: the shell that
// reads the terminal after the program gets nothing of it.
struct WaitKey {
  const char* label;
  const char* tmux_key;
  bool after_break;
};

class KeyWaitTest : public TerminalTest, public ::testing::WithParamInterface<WaitKey> {};

TEST_P(KeyWaitTest, LeavesNothingOfTheKey) {
  if (GetParam().after_break) {
    session->keys("C-c");
  } else {
    answer("missing.vtx");
    answer("out.inc");
    answer("n");
  }
  ASSERT_TRUE(session->wait_for("Hit any key to return to system"));
  let_the_pause_pass();
  session->keys(GetParam().tmux_key);
  EXPECT_EQ(session->wait_for_exit(), GetParam().after_break ? 130 : 1);
  EXPECT_EQ(session->settings_after(), session->settings_before());
  EXPECT_EQ(session->left_unread(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWaitTest,
    ::testing::Values(WaitKey{"Up", "Up", false}, WaitKey{"Home", "Home", false},
                      WaitKey{"F5", "F5", false}, WaitKey{"Esc", "Escape", false},
                      WaitKey{"F12", "F12", false}, WaitKey{"UpAfterBreak", "Up", true}),
    [](const ::testing::TestParamInfo<WaitKey>& info) { return std::string(info.param.label); });

// The cursor is left on the row after the typed text, where the shell's
// prompt then comes, as after every other ending.
TEST_F(TerminalTest, TerminateAndHangUpAtAQuestionRestoreTheTerminal) {
  session->type("half");
  session->signal("TERM");
  EXPECT_EQ(session->wait_for_exit(), 128 + 15);
  EXPECT_EQ(session->settings_after(), session->settings_before());
  EXPECT_EQ(session->rows()[12], "Input  Filename ? half");
  const TmuxSession::Cursor cursor = session->cursor();
  EXPECT_EQ(cursor.row, 13);
  EXPECT_EQ(cursor.column, 1);
}

// The scene written to SCRN: goes through the screen: the escape byte of a
// header record is drawn as its glyph and changes no colour, the lines
// scroll, and "Conversion Complete" and the cursor after it come below the
// scene.
TEST_F(TerminalTest, SceneOnTheScreenIsDrawnAsText) {
  folder.write("in.vtx", "/* \x1b[31mred */\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n");
  answer("in.vtx");
  answer("SCRN:");
  answer("n");
  ASSERT_TRUE(session->wait_for("Conversion Complete"));
  EXPECT_EQ(session->wait_for_exit(), 0);
  const std::vector<std::string> rows = session->rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "/* \xE2\x86\x90[31mred */"), rows.end());
  for (int colour : foreground_of_rows(session->coloured_rows())) {
    EXPECT_TRUE(colour == 0 || colour == 36 || colour == 37) << colour;
  }
  EXPECT_EQ(rows[21], "  End_Object");
  EXPECT_EQ(rows[22], "");
  EXPECT_EQ(rows[23], "Conversion Complete");
  const TmuxSession::Cursor cursor = session->cursor();
  EXPECT_EQ(cursor.row, 24);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_EQ(session->settings_after(), session->settings_before());
}

TEST_F(TerminalTest, InterruptSignalAtAQuestionBreaksItOff) {
  session->type("half");
  session->signal("INT");
  ASSERT_TRUE(session->wait_for("Hit any key to return to system"));
  EXPECT_EQ(session->rows()[12], "Input  Filename ? half*Break*");
  let_the_pause_pass();
  session->type("k");
  EXPECT_EQ(session->wait_for_exit(), 130);
  EXPECT_EQ(session->settings_after(), session->settings_before());
}

// Characters beyond ASCII typed in UTF-8: each is one character of the
// answer, shown as itself and rubbed out whole; one the program's code page
// lacks (the euro sign) is not taken; the files named are those of the UTF-8
// names.
TEST_F(TerminalTest, TypedCharactersAreWholeAndNameFilesInUtf8) {
  folder.write("caf\xC3\xA9.vtx", kHeaderInput + "0 0 2\r\n1 0 2\r\n1 1 2\r\n");
  answer("caf\xE2\x82\xAC\xC3\xA9.vtx");
  session->type("\xC3\xA9\xC3\xA9");
  session->keys("BSpace");
  answer(".inc");
  answer("n");
  ASSERT_TRUE(session->wait_for("Conversion Complete"));
  const std::vector<std::string> rows = session->rows();
  EXPECT_EQ(rows[12], "Input  Filename ? caf\xC3\xA9.vtx");
  EXPECT_EQ(rows[13], "Output Filename ? \xC3\xA9.inc");
  EXPECT_EQ(session->wait_for_exit(), 0);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (!entry.path().filename().string().starts_with(".")) {
      names.insert(entry.path().filename().string());
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"caf\xC3\xA9.vtx", "\xC3\xA9.inc", "in.vtx"}));
  EXPECT_TRUE(folder.read("\xC3\xA9.inc").starts_with(kHeaderOutput + kSceneHeader));
}

// Names from a redirected standard input are the bytes they are: UTF-8
// there names the UTF-8 file, without any turning from code page 437.
TEST(PipedNames, AreTheBytesTheyAre) {
  TempFolder folder;
  folder.write("caf\xC3\xA9.vtx", kHeaderInput);
  const RunResult run = run_trivert(folder, answers("caf\xC3\xA9.vtx", "\xE2\x95\x94.inc", "n"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(folder.exists("\xE2\x95\x94.inc"));
}

// A terminal on standard input in a session of its own, which has no
// controlling terminal, and the dialogue written to a file: there is a
// keyboard but no screen. The keys are still read raw, so Enter ends each
// answer, and the terminal gets its settings back.
TEST(KeyboardWithoutScreen, AnswersTypedThereEndTheirLines) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v setsid >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setsid";
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  TmuxSession session(folder, "setsid -w " + shell_quote(TRIVERT_BINARY) + " > .log");
  for (int i = 0; i < 100 && folder.read(".log").find("Input  Filename ? ") == std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (const char* answer : {"in.vtx", "out.inc", "n"}) {
    session.type(answer);
    session.keys("Enter");
  }
  EXPECT_EQ(session.wait_for_exit(), 0);
  EXPECT_TRUE(folder.read(".log").ends_with("\r\nConversion Complete\r\n")) << folder.read(".log");
  EXPECT_EQ(folder.read("out.inc"), kHeaderOutput + kSceneHeader + kClosingBlock);
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

}  // namespace
}  // namespace trivert::testing
