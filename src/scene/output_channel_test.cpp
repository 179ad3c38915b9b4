#include "scene/output_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "failures/run_failure.h"
#include "failures/test_support_failure.h"
#include "input/record_reader.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

using testing::failure_code;

// 100 lines of 13 characters and CR LF: 1500 bytes.
std::string lines_of_1500_bytes() {
  std::string text;
  // Counting from 1000 keeps each number four digits wide, so the lines are equally long and every
  // multiple of 15 is a line start.
  for (int line = 0; line < 100; ++line) text += "line " + std::to_string(1000 + line) + "    \r\n";
  return text;
}

class OutputChannelTest : public ::testing::Test {
 protected:
  OutputChannelTest() { files.add_folder("/work"); }

  void open(const std::string& name = "out.inc") { channel.open_replacing(name, input); }

  // Writes `text` line by line, as the scene writer does.
  void write_lines(const std::string& text) {
    // `text` must end in CR LF. Without it `find` gives npos, `end + 2` wraps round to 1, and the
    // loop starts over inside the text.
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find("\r\n", start);
      channel.write_text(std::string_view(text).substr(start, end - start));
      channel.end_line();
      start = end + 2;
    }
  }

  // Declared first because the members below are built from it, and members are built in the order
  // of their declaration.
  MemoryPlatform platform;
  MemoryFileSystem& files = platform.file_system;
  RecordReader input{platform};
  OutputChannel channel{platform};
};

TEST_F(OutputChannelTest, APieceGoesOutWhenAByteArrivesAtAFullBuffer) {
  open();
  channel.write_text(std::string(512, 'a'));
  // Exactly 512 bytes fill the buffer without sending it. The 513th byte pushes the piece out,
  // then waits alone until close makes the second write.
  EXPECT_EQ(files.writes(), 0);
  channel.write_text("b");
  EXPECT_EQ(files.writes(), 1);
  EXPECT_EQ(files.content("out.inc"), std::string(512, 'a'));
  channel.close();
  EXPECT_EQ(files.writes(), 2);
  EXPECT_EQ(files.content("out.inc"), std::string(512, 'a') + "b");
}

TEST_F(OutputChannelTest, WritesA1500ByteOutputInThreePieces) {
  const std::string expected = lines_of_1500_bytes();
  open();
  write_lines(expected);
  // 1500 bytes split as 512 + 512 + 476: two pieces are out by now, and the last 476 bytes wait
  // for close.
  EXPECT_EQ(files.writes(), 2);
  EXPECT_EQ(files.content("out.inc"), expected.substr(0, 1024));
  channel.close();
  EXPECT_EQ(files.writes(), 3);
  EXPECT_EQ(files.truncates(), 0);
  EXPECT_EQ(files.content("out.inc"), expected);
  EXPECT_FALSE(channel.is_open());
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(OutputChannelTest, ReplacesALongerFileCuttingItJustBeforeTheFirstPiece) {
  files.add_file("/work/out.inc", std::string(3000, 'x'));
  const std::string expected = lines_of_1500_bytes();
  open();
  // 510 bytes are 34 whole lines and two bytes short of a full buffer, so no piece has gone out
  // and the old 3000 bytes must still be there.
  write_lines(expected.substr(0, 510));
  EXPECT_EQ(files.content("out.inc"), std::string(3000, 'x'));
  write_lines(expected.substr(510));
  channel.close();
  EXPECT_EQ(files.content("out.inc"), expected);
  EXPECT_EQ(files.truncates(), 1);
}

TEST_F(OutputChannelTest, ReplacesByAnEmptyOutputAtClose) {
  files.add_file("/work/out.inc", "old content\r\n");
  open();
  channel.close();
  // With no bytes there is no piece to bring on the cut, so close has to make it without a write.
  EXPECT_EQ(files.content("out.inc"), "");
  EXPECT_EQ(files.writes(), 0);
  EXPECT_EQ(files.truncates(), 1);
}

TEST_F(OutputChannelTest, DiskFullPartWayReleasesTheChannel) {
  const std::string expected = lines_of_1500_bytes();
  open();
  // Room for the first piece of 512 bytes and 188 bytes of the second. The short write keeps those
  // 188, so the file ends at byte 700, in the middle of a line.
  files.set_free_space(700);
  EXPECT_EQ(failure_code([&] { write_lines(expected); }), code::kDiskFull);
  EXPECT_EQ(files.content("out.inc"), expected.substr(0, 700));
  EXPECT_FALSE(channel.is_open());
  EXPECT_EQ(files.open_files(), 0);
  // The failure has already closed the channel, so later text is refused as on a channel never
  // opened. Closing again gives 0, no failure, and leaves the 700 bytes as they are.
  EXPECT_EQ(failure_code([&] { channel.write_text("more"); }), code::kBadFileNameOrNumber);
  EXPECT_EQ(failure_code([&] { channel.end_line(); }), code::kBadFileNameOrNumber);
  EXPECT_EQ(failure_code([&] { channel.close(); }), 0);
  EXPECT_EQ(files.content("out.inc"), expected.substr(0, 700));
}

TEST_F(OutputChannelTest, DiskFullAtCloseKeepsWhatTheDiskTook) {
  open();
  files.set_free_space(100);
  // 300 bytes fit the buffer, so this write raises nothing although the disk has room for only
  // 100; the shortage shows at close.
  channel.write_text(std::string(300, 'z'));
  EXPECT_EQ(failure_code([&] { channel.close(); }), code::kDiskFull);
  EXPECT_EQ(files.content("out.inc"), std::string(100, 'z'));
  EXPECT_FALSE(channel.is_open());
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(OutputChannelTest, OtherWriteFailuresLoseThePieceAndKeepTheChannel) {
  // A full disk is not among these cases because it closes the channel, while these errors leave
  // it open.
  const std::pair<PlatformError, int> cases[] = {
      {PlatformError::kIo, code::kDeviceIoError},
      {PlatformError::kAccessDenied, code::kPathFileAccessError},
      {PlatformError::kOther, code::kPathFileAccessError},
  };
  for (auto [error, expected] : cases) {
    SCOPED_TRACE(expected);
    // A platform of its own for each case keeps the armed error and the written bytes out of the
    // next one.
    MemoryPlatform fresh;
    fresh.file_system.add_folder("/work");
    OutputChannel out(fresh);
    out.open_replacing("out.inc", input);
    out.write_text(std::string(512, 'a'));
    fresh.file_system.fail_writes(error);
    // The buffer is already full, so the arrival of "b" sends the piece and meets the error. The
    // piece and "b" are both gone: once the error is lifted, "c" is all the file gets.
    EXPECT_EQ(failure_code([&] { out.write_text("b"); }), expected);
    EXPECT_TRUE(out.is_open());
    fresh.file_system.fail_writes(PlatformError::kNone);
    out.write_text("c");
    out.close();
    EXPECT_EQ(fresh.file_system.content("out.inc"), "c");
  }
}

TEST_F(OutputChannelTest, AFailedCloseLeavesTheChannelClosed) {
  const std::pair<PlatformError, int> cases[] = {
      {PlatformError::kIo, code::kDeviceIoError},
      {PlatformError::kNoSpace, code::kDiskFull},
      {PlatformError::kOther, code::kPathFileAccessError},
  };
  for (auto [error, expected] : cases) {
    SCOPED_TRACE(expected);
    MemoryPlatform fresh;
    fresh.file_system.add_folder("/work");
    OutputChannel out(fresh);
    out.open_replacing("out.inc", input);
    out.write_text("abc");
    // Only the platform's close fails. The last piece is written before it, so "abc" is in the
    // file although the caller gets a failure.
    fresh.file_system.fail_closes(error);
    EXPECT_EQ(failure_code([&] { out.close(); }), expected);
    EXPECT_FALSE(out.is_open());
    EXPECT_EQ(fresh.file_system.open_files(), 0);
    EXPECT_EQ(fresh.file_system.content("out.inc"), "abc");
  }
}

TEST_F(OutputChannelTest, AFailedLastPieceStillClosesTheFile) {
  open();
  channel.write_text("abc");
  files.fail_writes(PlatformError::kIo);
  // Here the write inside close fails, not the closing itself. The file must still be closed
  // before the failure reaches the caller, or open_files would stay at 1.
  EXPECT_EQ(failure_code([&] { channel.close(); }), code::kDeviceIoError);
  EXPECT_FALSE(channel.is_open());
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(OutputChannelTest, PlatformRefusalsLeaveTheExistingFileUntouched) {
  // A platform error can give another code here than in a write: kNoSpace becomes kTooManyFiles
  // when opening, but kDiskFull when closing.
  const std::pair<PlatformError, int> cases[] = {
      {PlatformError::kPathMissing, code::kPathNotFound},
      {PlatformError::kAccessDenied, code::kPathFileAccessError},
      {PlatformError::kIsFolder, code::kPathFileAccessError},
      {PlatformError::kReadOnlyFileSystem, code::kPermissionDenied},
      {PlatformError::kLocked, code::kPermissionDenied},
      {PlatformError::kNoHandle, code::kTooManyFiles},
      {PlatformError::kNoRoom, code::kTooManyFiles},
      {PlatformError::kIo, code::kDeviceIoError},
      {PlatformError::kNoSpace, code::kTooManyFiles},
      {PlatformError::kOther, code::kTooManyFiles},
  };
  files.add_file("/work/out.inc", "keep");
  for (auto [error, expected] : cases) {
    SCOPED_TRACE(expected);
    // One channel serves all cases because a refused open leaves it closed; left open, it would
    // answer kFileAlreadyOpen to the next case.
    files.fail_next_open(error);
    EXPECT_EQ(failure_code([&] { open(); }), expected);
    EXPECT_FALSE(channel.is_open());
    EXPECT_EQ(files.open_files(), 0);
    EXPECT_EQ(files.content("out.inc"), "keep");
  }
  EXPECT_EQ(files.truncates(), 0);
}

TEST_F(OutputChannelTest, RefusedPathsCreateNothing) {
  files.add_folder("/work/folder.inc");
  files.add_file("/work/locked.inc", "keep");
  files.find("/work/locked.inc")->writable = false;
  // Each name fails for its own reason: a folder stands there, the file is not writable, the
  // parent folder does not exist.
  EXPECT_EQ(failure_code([&] { open("folder.inc"); }), code::kPathFileAccessError);
  EXPECT_EQ(failure_code([&] { open("locked.inc"); }), code::kPathFileAccessError);
  EXPECT_EQ(failure_code([&] { open("nowhere\\out.inc"); }), code::kPathNotFound);
  EXPECT_EQ(files.content("locked.inc"), "keep");
  EXPECT_FALSE(files.exists("/work/nowhere/out.inc"));
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(OutputChannelTest, TheNameOfTheOpenInputIsRefused) {
  files.add_file("/work/in.vtx", "input data\r\n");
  files.add_file("/work/linked.vtx", "");
  // One inode makes both names the same file, as a hard link does. Comparing names could not match
  // linked.vtx to in.vtx.
  files.find("/work/linked.vtx")->inode = files.find("/work/in.vtx")->inode;
  input.open("in.vtx");
  for (const char* name : {"in.vtx", "IN.VTX", "c:in.vtx", "C:\\work\\in.vtx", "\\WORK\\IN.VTX",
                           "sub\\..\\in.vtx", "linked.vtx"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(failure_code([&] { open(name); }), code::kFileAlreadyOpen);
    // An open channel gives kFileAlreadyOpen too, so this shows that each refusal came from the
    // input and not from an earlier name that got through.
    EXPECT_FALSE(channel.is_open());
  }
  EXPECT_EQ(files.content("in.vtx"), "input data\r\n");
  EXPECT_EQ(files.writes(), 0);
  EXPECT_EQ(files.truncates(), 0);
  // The one open file is the input itself.
  EXPECT_EQ(files.open_files(), 1);

  input.close();
  open("in.vtx");
  EXPECT_TRUE(channel.is_open());
}

// A name from the shell knows no name rules and no device words; the open
// input is refused all the same.
TEST_F(OutputChannelTest, AShellNameIsOpenedAsGiven) {
  for (const char* name : {"my scene, rev 2+final.include", "KYBD:", "LPT1:"}) {
    SCOPED_TRACE(name);
    channel.open_as_given(name, input);
    channel.write_text("x");
    channel.close();
    EXPECT_EQ(files.content(name), "x");
  }
  files.add_file("/work/in.vtx", "input data\r\n");
  files.add_file("/work/linked.vtx", "");
  files.find("/work/linked.vtx")->inode = files.find("/work/in.vtx")->inode;
  input.open_as_given("in.vtx");
  for (const char* name : {"in.vtx", "/work/in.vtx", "linked.vtx"}) {
    EXPECT_EQ(failure_code([&] { channel.open_as_given(name, input); }), code::kFileAlreadyOpen)
        << name;
  }
  EXPECT_EQ(failure_code([&] { channel.open_as_given("nowhere/out.inc", input); }),
            code::kPathNotFound);
  EXPECT_FALSE(channel.is_open());
  EXPECT_EQ(files.content("in.vtx"), "input data\r\n");
}

// A console that keeps what it is given to show.
struct RecordingConsole : SceneConsole {
  void show_scene_text(std::string_view bytes) override { shown += bytes; }
  std::string shown;
};

// Standard output as the shell's "-": a device that is never cut, written in
// whole pieces since nothing else writes there, and never drawn through the
// console even when standard output is one.
TEST_F(OutputChannelTest, AMinusIsStandardOutputWrittenInPieces) {
  // The console has to be a possible target here, or an empty `shown` at the end would prove
  // nothing.
  ASSERT_TRUE(platform.standard.output_is_console());
  RecordingConsole console;
  channel.attach_console(console);
  channel.open_as_given("-", input);
  channel.write_text("abc");
  EXPECT_EQ(files.standard_output, "");
  // 3 + 510 makes 513 bytes: the piece of 512 holds "abc" and 509 x, and the last x stays in the
  // buffer until close.
  channel.write_text(std::string(510, 'x'));
  EXPECT_EQ(files.standard_output, "abc" + std::string(509, 'x'));
  EXPECT_EQ(files.writes(), 1);
  channel.close();
  EXPECT_EQ(files.standard_output, "abc" + std::string(510, 'x'));
  EXPECT_EQ(files.truncates(), 0);
  EXPECT_EQ(console.shown, "");
}

// Standard output redirected onto the input file: the device words are
// refused as a name of the input is, before a byte reaches it; any other
// standard output is theirs as before.
TEST_F(OutputChannelTest, DeviceWordsOntoTheInputAreRefused) {
  platform.standard.redirect_output();
  files.add_file("/work/in.vtx", "input data\r\n");
  files.add_file("/work/log.txt", "");
  input.open("in.vtx");
  // Both words now lead into the input file, although neither resembles its name, so the check has
  // to look at where standard output goes.
  files.standard_output_file = "in.vtx";
  for (const char* name : {"SCRN:", "cons:"}) {
    EXPECT_EQ(failure_code([&] { open(name); }), code::kFileAlreadyOpen) << name;
    EXPECT_FALSE(channel.is_open());
  }
  // Only the target of standard output changes; the input is still open, yet the same word is now
  // accepted.
  files.standard_output_file = "log.txt";
  open("SCRN:");
  channel.write_text("x");
  channel.close();
  EXPECT_EQ(files.content("log.txt"), "x");
  EXPECT_EQ(files.content("in.vtx"), "input data\r\n");
}

TEST_F(OutputChannelTest, DeviceWordsThatCannotBeWritten) {
  // The words match in either case, and text after the colon does not hide one: "kybd:x" is
  // refused just as "KYBD:" is.
  const std::pair<const char*, int> cases[] = {
      {"KYBD:", code::kBadFileMode},       {"kybd:x", code::kBadFileMode},
      {"PIPE:", code::kDeviceUnavailable}, {"LPT1:", code::kDeviceUnavailable},
      {"lpt2:", code::kDeviceUnavailable}, {"Lpt3:", code::kDeviceUnavailable},
      {"COM1:", code::kDeviceUnavailable}, {"com2:", code::kDeviceUnavailable},
  };
  for (auto [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(failure_code([&] { open(name); }), expected);
    EXPECT_FALSE(channel.is_open());
  }
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(OutputChannelTest, ScreenWordsWriteToStandardOutputAtOnce) {
  for (const char* name : {"SCRN:", "cons:"}) {
    SCOPED_TRACE(name);
    // No console is attached, so the text goes to standard_output itself; clearing it lets each
    // pass compare from empty.
    files.standard_output.clear();
    open(name);
    channel.write_text("abc");
    EXPECT_EQ(files.standard_output, "abc");
    channel.end_line();
    EXPECT_EQ(files.standard_output, "abc\r\n");
    channel.close();
    EXPECT_FALSE(channel.is_open());
  }
  EXPECT_EQ(files.truncates(), 0);
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(OutputChannelTest, APlatformDeviceIsWrittenThroughAndNeverCut) {
  files.add_device("/dev/printer", "earlier");
  open("\\dev\\printer");
  channel.write_text("abc");
  // The new text follows what the device already held, and it is there before close because
  // nothing waits in a buffer.
  EXPECT_EQ(files.content("/dev/printer"), "earlierabc");
  channel.end_line();
  channel.close();
  EXPECT_EQ(files.content("/dev/printer"), "earlierabc\r\n");
  EXPECT_EQ(files.truncates(), 0);
}

TEST_F(OutputChannelTest, RoomIsGivenOnlyInTheBufferOfAnOpenFile) {
  EXPECT_EQ(channel.room_for(1), nullptr);
  open();
  // The bytes count as written once the room is handed out, and no later call confirms them, so
  // the caller must fill all of them.
  char* room = channel.room_for(500);
  ASSERT_NE(room, nullptr);
  std::fill(room, room + 500, 'r');
  // 500 of 512 bytes are taken, so 13 is one too many. The refusal sends nothing and uses up
  // nothing: the 12 bytes left can still be had.
  EXPECT_EQ(channel.room_for(13), nullptr);  // the text would not fit
  room = channel.room_for(12);               // exactly the rest
  ASSERT_NE(room, nullptr);
  std::fill(room, room + 12, 's');
  channel.write_text("t");  // a full buffer goes out as one piece first
  EXPECT_EQ(files.writes(), 1);
  channel.close();
  EXPECT_EQ(files.content("out.inc"), std::string(500, 'r') + std::string(12, 's') + "t");
  EXPECT_EQ(channel.room_for(1), nullptr);

  files.add_device("/dev/printer", "");
  open("\\dev\\printer");
  EXPECT_EQ(channel.room_for(1), nullptr);  // a device gets every text at once
}

TEST_F(OutputChannelTest, AChannelThatIsNotOpen) {
  EXPECT_EQ(failure_code([&] { channel.write_text("x"); }), code::kBadFileNameOrNumber);
  EXPECT_EQ(failure_code([&] { channel.close(); }), 0);
  open();
  // The second open creates nothing and leaves the first output open.
  EXPECT_EQ(failure_code([&] { open("other.inc"); }), code::kFileAlreadyOpen);
  EXPECT_FALSE(files.exists("/work/other.inc"));
  EXPECT_TRUE(channel.is_open());
}

}  // namespace
}  // namespace trivert

namespace trivert {
namespace {

// Replaced whole, the old file stays as it was until a close that wrote every
// byte; every other ending leaves it and removes the new file.
struct ReplacedEnding {
  const char* name;
  bool replaces;
  void (*end)(OutputChannel& channel, MemoryFileSystem& files);
};

const ReplacedEnding kReplacedEndings[] = {
    {"closed", true, [](OutputChannel& channel, MemoryFileSystem&) { channel.close(); }},
    {"rewritten at close", true,
     [](OutputChannel& channel, MemoryFileSystem&) { channel.close_rewriting(0, "N"); }},
    {"given up", false,
     [](OutputChannel& channel, MemoryFileSystem&) {
       channel.give_up();
       channel.close();
     }},
    {"full at close", false,
     [](OutputChannel& channel, MemoryFileSystem& files) {
       files.set_free_space(1);
       EXPECT_EQ(failure_code([&] { channel.close(); }), 61);
     }},
    {"full part way", false,
     [](OutputChannel& channel, MemoryFileSystem& files) {
       files.set_free_space(100);
       EXPECT_EQ(failure_code([&] { channel.write_text(std::string(600, 'b')); }), 61);
       EXPECT_FALSE(channel.is_open());
     }},
    {"let go unclosed", false, [](OutputChannel&, MemoryFileSystem&) {}},
};

TEST(OutputChannelReplacedWhole, OnlyACompleteCloseReplacesTheOldFile) {
  for (const ReplacedEnding& ending : kReplacedEndings) {
    for (const bool old : {true, false}) {
      SCOPED_TRACE(std::string(ending.name) + (old ? " over an old file" : ""));
      MemoryPlatform platform;
      MemoryFileSystem& files = platform.file_system;
      files.outputs = Outputs::kReplacedWhole;
      if (old) files.add_file("out.inc", "the old bytes");
      RecordReader input{platform};
      {
        OutputChannel channel{platform};
        channel.open_as_given("out.inc", input);
        channel.write_text("abc");
        EXPECT_EQ(files.content("out.inc"), old ? "the old bytes" : "");
        ending.end(channel, files);
      }
      EXPECT_FALSE(files.exists(".out.inc.trivert-new"));
      if (ending.replaces) {
        EXPECT_EQ(files.content("out.inc").back(), 'c');
      } else {
        EXPECT_EQ(files.exists("out.inc"), old);
        EXPECT_EQ(files.content("out.inc"), old ? "the old bytes" : "");
      }
    }
  }
}

}  // namespace
}  // namespace trivert
