/*
 * Runs ProgramEnd through several endings and checks the exit status, the console text, the files
 * closed and the bytes left on the keyboard. MemoryPlatform takes the place of the real platform:
 * an ending there throws ProcessExited, which status_of turns into a number to compare. Files are
 * tracked before the ending is called, and their shared log then shows the closing order. The last
 * test attaches no console and reads standard output instead.
 */
#include "failures/program_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_platform.h"

namespace trivert {
namespace {

// Records what the program end asks of the console.
class RecordingConsole : public ReportConsole {
 public:
  void write_report(std::string_view text) override { shown += text; }
  void show_break_mark() override { shown += "*Break*"; }
  void leave_screen() override { ++leaves; }
  std::string shown;
  int leaves = 0;
};

// A file that records its closing and may fail it.
class TestFile : public ClosableFile {
 public:
  // Holds a reference to the log, so the vector must outlive the file. A fails_with of 0 lets
  // close() succeed; another value is the failure code it raises.
  explicit TestFile(std::vector<std::string>& log, std::string name, int fails_with = 0)
      : log_(log), name_(std::move(name)), fails_with_(fails_with) {}
  bool is_open() const override { return open_; }
  void close() override {
    // The state and the log change before the throw, so a failing close is still recorded and
    // is_open() is false from then on.
    open_ = false;
    log_.push_back(name_);
    if (fails_with_ != 0) throw RunFailure(fails_with_, {Area::kScene, 0x12});
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  int fails_with_;
  bool open_ = true;
};

class ProgramEndTest : public ::testing::Test {
 protected:
  ProgramEndTest() { end.attach_console(console); }

  // Gives the status carried by ProcessExited. An ending that returns normally fails the test and
  // gives -1, which no test expects.
  int status_of(const std::function<void()>& ending) {
    try {
      ending();
    } catch (const ProcessExited& exited) {
      return exited.status;
    }
    ADD_FAILURE() << "the ending returned";
    return -1;
  }

  MemoryPlatform platform;
  RecordingConsole console;
  // Declared after platform because members are built in order and this one takes platform at
  // construction.
  ProgramEnd end{platform};
  std::vector<std::string> closed;
};

TEST_F(ProgramEndTest, NormalEndClosesOpenFilesWithoutWaiting) {
  TestFile input(closed, "input");
  TestFile output(closed, "output");
  end.track(input);
  end.track(output);
  EXPECT_EQ(status_of([&] { end.end_run(RunEnding::kNormal); }), 0);
  EXPECT_EQ(closed, (std::vector<std::string>{"input", "output"}));
  EXPECT_EQ(console.shown, "");
  EXPECT_EQ(console.leaves, 1);
}

TEST_F(ProgramEndTest, ReportLineThenKeyWaitOnTheConsole) {
  platform.keyboard.type("ab");  // typed ahead: discarded
  // The pause separates the typed-ahead bytes, which are thrown away when the wait starts, from
  // the key that answers it.
  platform.keyboard.pause();
  platform.keyboard.type("k");  // the key that ends the wait
  platform.keyboard.type("z");
  RunFailure missing(code::kFileNotFound, {Area::kInput, 0x1F});
  EXPECT_EQ(status_of([&] { end.report_untrapped_failure(missing); }), 1);
  // The address is the area and the place, each as four hexadecimal digits: kInput is 2 and the
  // place 0x1F, hence 0002:001F.
  EXPECT_EQ(console.shown,
            "\r\nFile not found in line No line number in module TRIVERT  at address "
            "0002:001F\r\n\r\nHit any key to return to system\r\n");
  EXPECT_EQ(platform.running.pauses, std::vector<int>{200});
  EXPECT_EQ(platform.keyboard.pending(), 1u);  // only "z" left: one key was read
}

// The key wait takes all of one key, whatever the key: nothing of it may be
// left for the program that reads the terminal next. "z" follows each key.
struct WaitedKey {
  const char* name;
  std::string bytes;
  bool pause_after = false;  // the terminal's gap that makes an ESC the Esc key
};

class KeyWaitTest : public ProgramEndTest, public testing::WithParamInterface<WaitedKey> {};

TEST_P(KeyWaitTest, TakesTheWholeKey) {
  platform.keyboard.pause();  // typed after the wait began: not discarded
  platform.keyboard.type(GetParam().bytes);
  // Without the gap the z would belong to the key before it: ESC z reads as an Alt key, like AltX,
  // and ESC [ 1 ; z as a finished sequence.
  if (GetParam().pause_after) platform.keyboard.pause();
  platform.keyboard.type("z");
  EXPECT_EQ(status_of([&] { end.report_break(); }), 130);
  // Up is three bytes, so a wait that read just one would leave [, A and z: three pending, not
  // one.
  EXPECT_EQ(platform.keyboard.pending(), 1u);
  EXPECT_EQ(platform.keyboard.read_byte(-1).byte, 'z');
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWaitTest,
    testing::Values(WaitedKey{"Up", "\x1b[A"}, WaitedKey{"Home", "\x1b[1~"},
                    WaitedKey{"F5", "\x1b[15~"}, WaitedKey{"F1", "\x1bOP"},
                    WaitedKey{"AltX", "\x1bx"}, WaitedKey{"Unknown", "\x1b[200;7~"},
                    WaitedKey{"Esc", "\x1b", true}, WaitedKey{"CutShort", "\x1b[1;", true}),
    [](const testing::TestParamInfo<WaitedKey>& info) { return std::string(info.param.name); });

TEST_F(ProgramEndTest, NoKeyWaitWhenEitherStreamIsRedirected) {
  // Redirecting output alone drops both the prompt and the pause.
  platform.standard.redirect_output();
  EXPECT_EQ(status_of([&] { end.report_break(); }), 130);
  EXPECT_EQ(console.shown, "*Break*");
  EXPECT_TRUE(platform.running.pauses.empty());
}

TEST_F(ProgramEndTest, BreakShowsTheMarkAndWaits) {
  platform.keyboard.type("k");
  EXPECT_EQ(status_of([&] { end.report_break(); }), 130);
  // The prompt starts with its own CR LF: here it ends the line of the mark, while after a report,
  // which already ends in CR LF, it leaves a blank line.
  EXPECT_EQ(console.shown, "*Break*\r\nHit any key to return to system\r\n");
  EXPECT_GE(platform.keyboard.discards(), 1);
}

TEST_F(ProgramEndTest, AFailureWhileClosingIsReportedAndTheOtherFilesStillClose) {
  platform.standard.redirect_input("");
  TestFile output(closed, "output", code::kDiskFull);
  TestFile input(closed, "input");
  // The failing file is tracked first, so the other one reaches the log only if closing goes on
  // after the throw.
  end.track(output);
  end.track(input);
  // The failure turns a normal end, otherwise status 0, into status 1.
  EXPECT_EQ(status_of([&] { end.end_run(RunEnding::kNormal); }), 1);
  EXPECT_EQ(closed, (std::vector<std::string>{"output", "input"}));
  EXPECT_EQ(console.shown,
            "\r\nDisk full in line No line number in module TRIVERT  at address 0004:0012\r\n");
}

TEST(ProgramEndWithoutConsole, WritesToStandardOutput) {
  MemoryPlatform platform;
  platform.standard.redirect_output();
  ProgramEnd end(platform);
  try {
    end.report_untrapped_failure(RunFailure(code::kBadFileName, {Area::kInput, 3}));
  } catch (const ProcessExited& exited) {
    EXPECT_EQ(exited.status, 1);
  }
  // The report is the same as on a console, with no prompt behind it.
  EXPECT_EQ(platform.standard.output(),
            "\r\nBad file name in line No line number in module TRIVERT  at address 0002:0003\r\n");
}

}  // namespace
}  // namespace trivert
