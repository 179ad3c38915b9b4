// The dialogue in a real terminal under the signals that stop or end a
// program from outside: the terminal is handed back before the program
// stops or ends, and taken back, with the screen as it was, when it goes on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "program_runner.h"
#include "tmux_session.h"

namespace trivert::testing {
namespace {

// The terminal's settings as stty tells them from outside the session.
std::string settings_of(const TempFolder& folder, const std::string& device) {
  const std::string command = "stty -g -F " + shell_quote(device) + " > " +
                              shell_quote((folder.path() / ".stty-now").string());
  if (std::system(command.c_str()) != 0) return "stty failed";
  return folder.read(".stty-now");
}

void scribble_on(const std::string& device) {
  const std::string command =
      R"(printf '\033[0m\033[2J\033[5;5Hsomething else was here' > )" + shell_quote(device);
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// Stopped at a question (SIGTSTP: the shell's job control or a kill), the
// program leaves the terminal as it found it; continued, it is raw again, the screen
// is drawn as it was over what another program wrote, and the conversion's
// scene is byte for byte the one of a run that never stopped.
TEST(Signals, StoppedAndContinuedTheDialogueGoesOnAsItWas) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  for (const char* name : {"prism.vtx", "prism.inc"}) {
    folder.write(name, read_file(examples_folder() / name));
  }
  TmuxSession session(folder);
  ASSERT_TRUE(session.wait_for("Input  Filename ? "));
  session.type("prism.vtx");
  session.keys("Enter");
  ASSERT_TRUE(session.wait_for("Output Filename ? "));
  session.type("out.i");
  const std::vector<std::string> before = session.rows();
  const TmuxSession::Cursor cursor = session.cursor();
  const std::string device = session.terminal_device();
  const std::string raw = settings_of(folder, device);
  ASSERT_NE(raw, session.settings_before());

  // SIGSTOP cannot be caught: the terminal stays as it is, but the screen
  // is still drawn again on SIGCONT.
  for (const std::string stop : {"TSTP", "STOP"}) {
    SCOPED_TRACE(stop);
    session.signal(stop);
    EXPECT_EQ(settings_of(folder, device), stop == "TSTP" ? session.settings_before() : raw);
    scribble_on(device);
    session.signal("CONT");
    EXPECT_EQ(settings_of(folder, device), raw);
    EXPECT_EQ(session.rows(), before);
    EXPECT_EQ(session.cursor().row, cursor.row);
    EXPECT_EQ(session.cursor().column, cursor.column);
  }
  session.type("nc");
  session.keys("Enter");
  ASSERT_TRUE(session.wait_for("Is the data file a Z Axis Extrusion (y/n) ? "));
  session.type("y");
  session.keys("Enter");
  ASSERT_TRUE(session.wait_for("Enter Z Extrusion Value ? "));
  session.type("2.5");
  session.keys("Enter");
  EXPECT_EQ(session.wait_for_exit(), 0);
  EXPECT_EQ(session.settings_after(), session.settings_before());
  EXPECT_EQ(folder.read("out.inc"), folder.read("prism.inc"));
}

// Every signal that ends the program at a question hands the terminal back
// first; the status is 128 and the signal's number.
TEST(Signals, EndingSignalsHandTheTerminalBack) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Ending {
    const char* name;
    int number;
  };
  for (const Ending ending : {Ending{"QUIT", 3}, Ending{"USR1", 10}, Ending{"USR2", 12},
                              Ending{"ALRM", 14}, Ending{"HUP", 1}}) {
    SCOPED_TRACE(ending.name);
    TempFolder folder;
    TmuxSession session(folder);
    ASSERT_TRUE(session.wait_for("Input  Filename ? "));
    session.type("half");
    session.signal(ending.name);
    EXPECT_EQ(session.wait_for_exit(), 128 + ending.number);
    EXPECT_EQ(session.settings_after(), session.settings_before());
  }
}

}  // namespace
}  // namespace trivert::testing
