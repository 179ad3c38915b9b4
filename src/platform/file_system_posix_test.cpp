/*
 * Runs the POSIX file system against real files, links, FIFOs, devices and standard streams, and
 * checks both the reported error and what is left on disk. The fixture prepares a small folder
 * before each test; a test opens names in it through the shared file system object and looks at
 * the results by independent means such as an ifstream or stat. Work that replaces standard
 * descriptors, changes the working directory, lowers a limit or waits on a FIFO runs in a child,
 * whose non-zero status tells which step failed.
 */
#include "platform/file_system_posix.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "platform/test_support_posix.h"

namespace trivert {
namespace {

using testing::run_in_child;
using testing::TempFolder;

// GoogleTest builds a new fixture for every test, so files created, locks taken or modes changed
// in one test are not seen by the next.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  // "loop" is a link to itself and can never be resolved; "dangling" points into a folder that
  // does not exist, so creating its target is impossible too. A failed assertion here keeps the
  // test body from running.
  void SetUp() override {
    ASSERT_TRUE(folder.made());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything else opens it.
    std::ofstream(folder / "file.txt") << "original content";
    ::mkdir((folder / "folder").c_str(), 0777);
    ::symlink("loop", (folder / "loop").c_str());
    ::symlink("no-folder/target.txt", (folder / "dangling").c_str());
  }

  // An ifstream takes no flock, and flock is only advisory, so this can read a file while a writer
  // under test still holds it. A file that cannot be opened gives an empty string.
  std::string content(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempFolder folder;
  PosixFileSystem files;
};

// A name below the test folder with the error expected from each way of opening it; kNone means
// that the open must succeed.
struct Refusal {
  const char* name;
  PlatformError reading;
  PlatformError writing;
};

// The columns differ where writing may create the file. For "dangling", the plain open gives
// ENOENT, yet the O_EXCL create gives EEXIST because the link itself exists; after two such rounds
// open_for_writing settles on kPathMissing.
const Refusal kRefusals[] = {
    {"missing.txt", PlatformError::kFileMissing, PlatformError::kNone},
    {"no-folder/file.txt", PlatformError::kPathMissing, PlatformError::kPathMissing},
    {"file.txt/inner.txt", PlatformError::kPathMissing, PlatformError::kPathMissing},
    {"folder", PlatformError::kIsFolder, PlatformError::kIsFolder},
    {"loop", PlatformError::kOther, PlatformError::kPathMissing},
    {"loop/file.txt", PlatformError::kOther, PlatformError::kPathMissing},
    {"dangling", PlatformError::kFileMissing, PlatformError::kPathMissing},
    {"folder/missing/deeper.txt", PlatformError::kPathMissing, PlatformError::kPathMissing},
};

TEST_F(PosixFileSystemTest, RefusalsCarryTheirReason) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.name);
    // Reading has to come first: opening "missing.txt" for writing creates it, and a later read
    // would then succeed.
    OpenResult read = files.open_for_reading(folder / refusal.name);
    EXPECT_EQ(read.error, refusal.reading);
    EXPECT_EQ(read.file == nullptr, refusal.reading != PlatformError::kNone);
    OpenResult written = files.open_for_writing(folder / refusal.name);
    EXPECT_EQ(written.error, refusal.writing);
    EXPECT_EQ(written.file == nullptr, refusal.writing != PlatformError::kNone);
  }
}

// No folder is missing; the name is simply more than a name may be, which
// no file can be made under.
TEST_F(PosixFileSystemTest, TooLongANameIsAnUnfollowablePathForWriting) {
  // 300 bytes is above the usual limit of 255 for one name. Both opens meet the same system error,
  // but its meaning depends on the direction passed to open_error.
  std::string name(300, 'n');
  EXPECT_EQ(files.open_for_reading(folder / name).error, PlatformError::kOther);
  EXPECT_EQ(files.open_for_writing(folder / name).error, PlatformError::kPathMissing);
}

// Root passes every permission check, so this can only be seen as a user.
TEST_F(PosixFileSystemTest, PermissionsAreDeniedAccess) {
  if (::geteuid() == 0) GTEST_SKIP() << "root is never denied access";
  ::chmod((folder / "file.txt").c_str(), 0);
  EXPECT_EQ(files.open_for_reading(folder / "file.txt").error, PlatformError::kAccessDenied);
  EXPECT_EQ(files.open_for_writing(folder / "file.txt").error, PlatformError::kAccessDenied);
  ::chmod(folder.path().c_str(), 0500);
  // Mode 0500 still lets the folder be searched but not changed, so the first open reports a
  // missing file and it is the create that is denied. EXPECT, not ASSERT, lets the chmod below
  // restore the folder even on failure.
  EXPECT_EQ(files.open_for_writing(folder / "new.txt").error, PlatformError::kAccessDenied);
  ::chmod(folder.path().c_str(), 0700);
}

TEST_F(PosixFileSystemTest, WritingOpensAnExistingFileUncutAndCutsOnlyOnTruncate) {
  OpenResult opened = files.open_for_writing(folder / "file.txt");
  ASSERT_EQ(opened.error, PlatformError::kNone);
  EXPECT_TRUE(opened.existed);
  EXPECT_FALSE(opened.file->is_device());
  EXPECT_EQ(content("file.txt"), "original content");

  // Writing starts at offset 0 and replaces two bytes in place: "original content" becomes
  // "XYiginal content", visible before the close.
  ASSERT_EQ(opened.file->write("XY", 2).count, 2u);
  EXPECT_EQ(content("file.txt"), "XYiginal content");
  // The final "new" needs both a cut to nothing and a return to offset 0: a cut at the current
  // position would leave "XYnew", and a kept offset of 2 would leave two zero bytes in front.
  ASSERT_EQ(opened.file->truncate(), PlatformError::kNone);
  ASSERT_EQ(opened.file->write("new", 3).count, 3u);
  EXPECT_EQ(opened.file->close(), PlatformError::kNone);
  EXPECT_EQ(content("file.txt"), "new");
}

TEST_F(PosixFileSystemTest, WritingCreatesAMissingFileWithTheUmaskApplied) {
  // The umask belongs to the whole process, so it is put back before any assertion can leave the
  // test.
  mode_t before = ::umask(027);
  OpenResult opened = files.open_for_writing(folder / "new.txt");
  ::umask(before);
  ASSERT_EQ(opened.error, PlatformError::kNone);
  EXPECT_FALSE(opened.existed);
  struct stat status {};
  ASSERT_EQ(::stat((folder / "new.txt").c_str(), &status), 0);
  // The create asks for 0666, and 0666 with the bits of 027 removed is 0640.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(opened.file->close(), PlatformError::kNone);
  // The close above matters: with its exclusive lock still held, this open would be refused with
  // kLocked.
  EXPECT_TRUE(files.open_for_writing(folder / "new.txt").existed);
}

// Each open is an open file of its own, as another run's would be: readers
// share a file, a writer has it alone, and a refused writer cuts nothing.
TEST_F(PosixFileSystemTest, AFileBeingWrittenIsHeldAloneAndOneBeingReadIsShared) {
  OpenResult writer = files.open_for_writing(folder / "file.txt");
  ASSERT_EQ(writer.error, PlatformError::kNone);
  // LOCK_NB makes the conflict return at once; a waiting lock would hang here, since the holder is
  // this same thread.
  EXPECT_EQ(files.open_for_writing(folder / "file.txt").error, PlatformError::kLocked);
  EXPECT_EQ(files.open_for_reading(folder / "file.txt").error, PlatformError::kLocked);
  EXPECT_EQ(writer.file->close(), PlatformError::kNone);
  EXPECT_EQ(content("file.txt"), "original content");

  OpenResult reader = files.open_for_reading(folder / "file.txt");
  OpenResult second_reader = files.open_for_reading(folder / "file.txt");
  ASSERT_EQ(reader.error, PlatformError::kNone);
  EXPECT_EQ(second_reader.error, PlatformError::kNone);
  EXPECT_EQ(files.open_for_writing(folder / "file.txt").error, PlatformError::kLocked);
  reader.file->close();
  second_reader.file->close();
  EXPECT_EQ(files.open_for_writing(folder / "file.txt").error, PlatformError::kNone);
  // Devices take no lock.
  OpenResult null_writer = files.open_for_writing("/dev/null");
  // null_writer is still open at this point, so a lock on the device would refuse this second
  // writer.
  EXPECT_EQ(files.open_for_writing("/dev/null").error, PlatformError::kNone);
}

TEST_F(PosixFileSystemTest, ReadingGivesTheContentThenTheEnd) {
  OpenResult opened = files.open_for_reading(folder / "file.txt");
  ASSERT_EQ(opened.error, PlatformError::kNone);
  char bytes[64];
  Transfer first = opened.file->read(bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, first.count), "original content");
  EXPECT_EQ(opened.file->read(bytes, sizeof bytes).count, 0u);
  // The descriptor was opened read-only, so the system rejects the write and nothing is counted.
  EXPECT_EQ(opened.file->write("x", 1).count, 0u);
  EXPECT_NE(opened.file->write("x", 1).error, PlatformError::kNone);
}

TEST_F(PosixFileSystemTest, DevicesAreToldFromFiles) {
  OpenResult opened[] = {files.open_for_reading("/dev/null"), files.open_for_writing("/dev/null")};
  for (OpenResult& device : opened) {
    ASSERT_EQ(device.error, PlatformError::kNone);
    EXPECT_TRUE(device.file->is_device());
    // Raw mode concerns terminals; on a device that is not one, the request must still succeed.
    EXPECT_EQ(device.file->set_raw_mode(), PlatformError::kNone);
  }
  EXPECT_FALSE(files.open_for_reading(folder / "file.txt").file->is_device());
}

// A process that writes `bytes` into the FIFO at `path` after a pause; the
// writer is killed when the test is done with it, in case nobody came.
class LateWriter {
 public:
  // The parent returns at once. The child never leaves the constructor: it ends through _exit, so
  // it runs none of the test's destructors. Its open blocks until a reader comes, and the alarm
  // bounds that to five seconds.
  LateWriter(const std::string& path, std::string bytes) : pid_(::fork()) {
    if (pid_ != 0) return;
    ::alarm(5);
    ::usleep(500'000);
    int fd = ::open(path.c_str(), O_WRONLY);
    ::_exit(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
                ? 0
                : 1);
  }
  // A writer that has already exited stays a zombie until waitpid, so its pid cannot have been
  // reused when the signal is sent.
  ~LateWriter() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // A copy would kill and reap the same pid a second time.
  LateWriter(const LateWriter&) = delete;
  LateWriter& operator=(const LateWriter&) = delete;

 private:
  pid_t pid_;
};

// As cat does: the open waits for the writer that comes late, the reads then
// give its bytes, and its leaving is the end of the data.
TEST_F(PosixFileSystemTest, AFifoWaitsForItsLateWriterAndReadsWhatItWrote) {
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  // The two settings take different paths in wait_for_writer: kMayGoRaw watches SIGINT and polls
  // the wake descriptor as well, the other polls the FIFO alone.
  for (TerminalFiles terminals : {TerminalFiles::kStayAsTheyAre, TerminalFiles::kMayGoRaw}) {
    int status = run_in_child([&] {
      PosixFileSystem waiting(terminals);
      LateWriter writer(folder / "fifo", "abc");
      OpenResult opened = waiting.open_for_reading(folder / "fifo");
      if (opened.error != PlatformError::kNone || !opened.file->is_device()) return 1;
      std::string got;
      // Reads block again after make_blocking, so a count other than 1 means that the writer has
      // gone, not that data is late.
      char byte;
      while (opened.file->read(&byte, 1).count == 1) got += byte;
      return got == "abc" ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
  }
}

// The dialogue's break ends the wait for a writer that never comes. The
// signal is sent until it lands, since the wait may not have begun yet.
TEST_F(PosixFileSystemTest, ABreakEndsTheDialoguesWaitForAFifosWriter) {
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  int status = run_in_child([&] {
    ::signal(SIGINT, SIG_IGN);
    PosixFileSystem dialogue(TerminalFiles::kMayGoRaw);
    // Taken before the fork, so that the breaker has the pid of the waiting process and not its
    // own.
    const pid_t waiter = ::getpid();
    const pid_t breaker = ::fork();
    if (breaker == 0) {
      // Forty signals 100 ms apart cover about four seconds. Those sent before the watch begins
      // are ignored, thanks to the SIG_IGN above, and do not end the child.
      for (int i = 0; i < 40; ++i) {
        ::usleep(100'000);
        ::kill(waiter, SIGINT);
      }
      ::_exit(0);
    }
    OpenResult opened = dialogue.open_for_reading(folder / "fifo");
    ::kill(breaker, SIGKILL);
    ::waitpid(breaker, nullptr, 0);
    return opened.error == PlatformError::kInterrupted && !opened.file ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(PosixFileSystemTest, TwoSpellingsOfOneFileShareTheIdentity) {
  ASSERT_EQ(::link((folder / "file.txt").c_str(), (folder / "link.txt").c_str()), 0);
  std::optional<FileIdentity> identity = files.identity_of(folder / "file.txt");
  ASSERT_TRUE(identity);
  EXPECT_EQ(files.identity_of(folder / "link.txt"), identity);
  EXPECT_EQ(files.identity_of(folder.path() + "/./file.txt"), identity);
  // The identity from an open file must match the one from its path, or the two could not be
  // compared.
  EXPECT_EQ(files.open_for_reading(folder / "link.txt").file->identity(), identity);
  EXPECT_NE(files.identity_of(folder / "folder"), identity);
  EXPECT_FALSE(files.identity_of(folder / "missing.txt"));
}

// SIGXFSZ would end the program; ignored, the limit is a short write and
// then a refusal, as a full disk would be.
TEST_F(PosixFileSystemTest, AFileSizeLimitCutsAWriteShortInsteadOfKilling) {
  // A lowered hard limit cannot be raised again by an ordinary user, so it is set in a child.
  int status = run_in_child([&] {
    PosixFileSystem limited;
    rlimit limit{1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    OpenResult opened = limited.open_for_writing(folder / "big.txt");
    if (opened.error != PlatformError::kNone) return 11;
    std::string block(4096, 'b');
    // Of 4096 bytes asked for, 1000 fit below the limit and count as a success without error. The
    // second write starts at the limit, transfers nothing and reports kNoSpace.
    Transfer first = opened.file->write(block.data(), block.size());
    if (first.count != 1000 || first.error != PlatformError::kNone) return 12;
    Transfer second = opened.file->write(block.data(), block.size());
    return second.count == 0 && second.error == PlatformError::kNoSpace ? 0 : 13;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(content("big.txt").size(), 1000u);
}

TEST_F(PosixFileSystemTest, CurrentDirectoryIsTheWorkingFolderOrNothing) {
  int status = run_in_child([&] {
    std::string inner = folder / "folder";
    if (::chdir(inner.c_str()) != 0) return 10;
    // getcwd gives a path free of symbolic links, so the expected path is resolved too, in case
    // the temporary folder lies behind one.
    if (files.current_directory() != std::filesystem::canonical(inner).string()) return 11;
    // Once the working directory is removed, getcwd fails with something other than ERANGE, and
    // current_directory gives nothing instead of growing its buffer.
    if (::rmdir(inner.c_str()) != 0) return 12;
    return files.current_directory() ? 13 : 0;
  });
  EXPECT_EQ(status, 0);
}

// C: is the one drive: its folder is the working directory, its typed paths
// only get "/" separators; no other letter has a folder or a root.
TEST_F(PosixFileSystemTest, TheOneDriveIsC) {
  EXPECT_EQ(files.current_drive(), 'C');
  DriveFolder current = files.current_folder('C');
  EXPECT_EQ(current.error, PlatformError::kNone);
  EXPECT_EQ(current.folder, std::filesystem::current_path().string());
  EXPECT_EQ(files.path_on_drive('C', "sub\\In.vtx"), "sub/In.vtx");
  EXPECT_EQ(files.path_on_drive('C', "\\data/in.vtx"), "/data/in.vtx");
  EXPECT_EQ(files.path_on_drive('C', ""), ".");
  EXPECT_EQ(files.current_folder('D').error, PlatformError::kNoSuchUnit);
  EXPECT_EQ(files.path_on_drive('D', "\\in.vtx"), std::nullopt);
}

// Names typed at the terminal are code page 437; those piped in stay bytes.
TEST(PosixTypedNames, OnlyTypedNamesAreTurnedIntoUtf8) {
  PosixFileSystem typed(TerminalFiles::kMayGoRaw, TypedNames::kInCodePage437);
  PosixFileSystem piped;
  // Byte 0x82 is "é" in code page 437 and becomes the two bytes C3 A9; the piped file system below
  // passes 0x82 through and changes only the separator.
  EXPECT_EQ(typed.path_on_drive('C', "d\\caf\x82.vtx"), "d/caf\xC3\xA9.vtx");
  EXPECT_EQ(piped.path_on_drive('C', "d\\caf\x82.vtx"), "d/caf\x82.vtx");
  EXPECT_EQ(piped.path_on_drive('C', "caf\xC3\xA9.vtx"), "caf\xC3\xA9.vtx");
}

// What standard input is decides its kind; standard output is a device
// whatever it is.
TEST_F(PosixFileSystemTest, StandardInputFromAFileIsAFileAndFromAPipeADevice) {
  int status = run_in_child([&] {
    // Opened for both directions because the one descriptor stands in for standard input and
    // standard output.
    int file = ::open((folder / "file.txt").c_str(), O_RDWR);
    if (file < 0 || ::dup2(file, STDIN_FILENO) < 0 || ::dup2(file, STDOUT_FILENO) < 0) return 10;
    if (files.open_standard_input()->is_device()) return 11;
    if (!files.open_standard_output()->is_device()) return 12;
    int ends[2];
    if (::pipe(ends) != 0 || ::dup2(ends[0], STDIN_FILENO) < 0) return 13;
    return files.open_standard_input()->is_device() ? 0 : 14;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(PosixFileSystemTest, StandardOutputIsADeviceWhoseCloseKeepsDescriptorOne) {
  std::unique_ptr<File> output = files.open_standard_output();
  ASSERT_TRUE(output);
  EXPECT_TRUE(output->is_device());
  EXPECT_EQ(output->close(), PlatformError::kNone);
  // F_GETFD fails on a closed descriptor, so a result of 0 or more proves that the close reached
  // only the duplicate.
  EXPECT_GE(::fcntl(STDOUT_FILENO, F_GETFD), 0);
}

}  // namespace
}  // namespace trivert
