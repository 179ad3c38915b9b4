// The terminal's settings are handed back exactly as they were found, for
// every ending, whichever of standard input and standard output is the
// terminal: a stream that is not gets its place taken by the controlling
// terminal, which is then the same device under another name. The key wait
// comes only when neither stream is redirected.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "program_runner.h"
#include "scene_layout.h"
#include "tmux_session.h"

namespace trivert::testing {
namespace {

enum class Ending { kNormal, kReport, kBreak, kTerminate };

struct ModesCase {
  const char* label;
  bool input_is_terminal;
  bool output_is_terminal;
  Ending ending;
};

// Piped answers for each ending; the last keeps the program waiting at the
// first question for a while without ever answering it.
std::string piped_answers(Ending ending) {
  switch (ending) {
    case Ending::kNormal:
      return R"(printf 'in.vtx\r\nout.inc\r\nn\r\n' | )";
    case Ending::kReport:
      return R"(printf 'missing.vtx\r\nout.inc\r\nn\r\n' | )";
    case Ending::kBreak:
      return R"(printf '\003' | )";
    case Ending::kTerminate:
      return "sleep 3 | ";
  }
  return "";
}

int expected_status(Ending ending) {
  switch (ending) {
    case Ending::kNormal:
      return 0;
    case Ending::kReport:
      return 1;
    case Ending::kBreak:
      return 130;
    case Ending::kTerminate:
      return 128 + 15;
  }
  return -1;
}

std::string command_of(const ModesCase& c) {
  std::string command = c.input_is_terminal ? "" : piped_answers(c.ending);
  command += shell_quote(TRIVERT_BINARY);
  if (!c.output_is_terminal) command += " > .log";
  return command;
}

class TerminalModesTest : public ::testing::TestWithParam<ModesCase> {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder_.write("in.vtx", kHeaderInput + "0 0 2\r\n1 0 2\r\n1 1 2\r\n");
    session_ = std::make_unique<TmuxSession>(folder_, command_of(GetParam()));
  }

  // The text on the screen or, with standard output redirected, in its log.
  bool shows(const std::string& text) {
    if (GetParam().output_is_terminal) return session_->wait_for(text);
    for (int i = 0; i < 100; ++i) {
      if (folder_.read(".log").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void answer(const std::string& text) {
    session_->type(text);
    session_->keys("Enter");
  }

  void type_answers(Ending ending) {
    if (ending == Ending::kBreak) session_->keys("C-c");
    if (ending == Ending::kTerminate) session_->type("half");
    if (ending != Ending::kNormal && ending != Ending::kReport) return;
    answer(ending == Ending::kNormal ? "in.vtx" : "missing.vtx");
    answer("out.inc");
    answer("n");
  }

  TempFolder folder_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_P(TerminalModesTest, SettingsComeBackAsTheyWere) {
  const ModesCase& c = GetParam();
  if (c.input_is_terminal || c.ending == Ending::kTerminate) {
    ASSERT_TRUE(shows("Input  Filename ? "));
  }
  if (c.input_is_terminal) type_answers(c.ending);
  if (c.ending == Ending::kTerminate) session_->signal("TERM");
  const bool waits_for_a_key = c.input_is_terminal && c.output_is_terminal;
  if (waits_for_a_key && (c.ending == Ending::kReport || c.ending == Ending::kBreak)) {
    ASSERT_TRUE(shows("Hit any key to return to system"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the key wait's pause
    session_->type("k");
  }
  EXPECT_EQ(session_->wait_for_exit(), expected_status(c.ending));
  const std::string before = session_->settings_before();
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(session_->settings_after(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Streams, TerminalModesTest,
    ::testing::Values(
        ModesCase{"BothNormal", true, true, Ending::kNormal},
        ModesCase{"BothReport", true, true, Ending::kReport},
        ModesCase{"BothBreak", true, true, Ending::kBreak},
        ModesCase{"BothTerminate", true, true, Ending::kTerminate},
        ModesCase{"PipedInNormal", false, true, Ending::kNormal},
        ModesCase{"PipedInReport", false, true, Ending::kReport},
        ModesCase{"PipedInBreak", false, true, Ending::kBreak},
        ModesCase{"PipedInTerminate", false, true, Ending::kTerminate},
        ModesCase{"LoggedOutNormal", true, false, Ending::kNormal},
        ModesCase{"LoggedOutReport", true, false, Ending::kReport},
        ModesCase{"LoggedOutBreak", true, false, Ending::kBreak},
        ModesCase{"LoggedOutTerminate", true, false, Ending::kTerminate},
        ModesCase{"NeitherNormal", false, false, Ending::kNormal},
        ModesCase{"NeitherReport", false, false, Ending::kReport},
        ModesCase{"NeitherBreak", false, false, Ending::kBreak},
        ModesCase{"NeitherTerminate", false, false, Ending::kTerminate}),
    [](const ::testing::TestParamInfo<ModesCase>& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace trivert::testing
