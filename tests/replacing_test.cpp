// The command line replaces its output whole: the new output is written
// beside OUTPUT and renamed onto it only when the conversion ends by itself;
// every other ending leaves OUTPUT as it was. Each case is judged by the
// files left in the folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program_runner.h"
#include "random_list.h"
#include "robustness_checks.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

namespace fs = std::filesystem;

std::string beside(const std::string& output) { return "." + output + ".trivert-new"; }

// The names in the folder but the test's own (the runner's dot files).
std::vector<std::string> names_in(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name != ".answers" && name != ".stderr" && name != ".stdout" && name != ".status") {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The built program started in `folder` with `arguments`, its standard
// streams on /dev/null; waited for by the test.
class Started {
 public:
  Started(const TempFolder& folder, const std::vector<std::string>& arguments) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(folder.path().c_str()) != 0) ::_exit(127);
      const int null = ::open("/dev/null", O_RDWR);
      for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
      std::vector<char*> argv{const_cast<char*>(TRIVERT_BINARY)};
      for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(TRIVERT_BINARY, argv.data());
      ::_exit(127);
    }
  }
  ~Started() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  void signal(int number) const { ::kill(pid_, number); }
  // The exit status, or 1000 plus the signal that ended it.
  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
    }
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
};

// Waits up to ten seconds for the file to hold at least `size` bytes.
bool grows_to(const fs::path& path, std::uintmax_t size) {
  for (int i = 0; i < 10000; ++i) {
    std::error_code missing;
    if (fs::file_size(path, missing) >= size && !missing) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

struct Format {
  const char* name;
  const char* output;
};

const Format kFormats[] = {{"scene", "out.inc"}, {"obj", "out.obj"}, {"stl", "out.stl"}};

struct Ending {
  const char* name;
  int signal;
};

const Ending kEndings[] = {
    {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGKILL", SIGKILL}};

// The input comes through a FIFO that the test holds open, so the program is
// caught mid-write for certain: it has written pieces into the new file and
// waits for more vertices when the signal comes.
TEST(Replacing, ASignalMidWriteLeavesTheOldOutput) {
  for (const Format& format : kFormats) {
    for (const Ending& ending : kEndings) {
      SCOPED_TRACE(std::string(format.name) + " " + ending.name);
      TempFolder folder;
      ASSERT_EQ(::mkfifo((folder.path() / "feed").c_str(), 0600), 0);
      folder.write(format.output, "the old bytes");
      Started run(folder, {"--format", format.name, "feed", format.output});
      {
        std::ofstream feed(folder.path() / "feed", std::ios::binary);
        feed << random_list(5000, 3, Spellings::kPlainDecimals) << std::flush;
        ASSERT_TRUE(grows_to(folder.path() / beside(format.output), 4096));
        run.signal(ending.signal);
        EXPECT_EQ(run.wait(), 1000 + ending.signal);
      }
      EXPECT_EQ(folder.read(format.output), "the old bytes");
      // Only SIGKILL, which no program can catch, leaves the new file.
      std::vector<std::string> left{"feed", format.output};
      if (ending.signal == SIGKILL) left.push_back(beside(format.output));
      std::sort(left.begin(), left.end());
      EXPECT_EQ(names_in(folder), left);
    }
  }
}

// What SIGKILL leaves is taken over by the next run, which replaces OUTPUT.
TEST(Replacing, TheNextRunTakesOverWhatAKilledOneLeft) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 0\r\n1 0 0\r\n0 1 0\r\n");
  folder.write("out.inc", "the old bytes");
  folder.write(beside("out.inc"), std::string(100000, 'x'));
  ASSERT_EQ(run_with_arguments(folder, {"in.vtx", "out.inc"}).status, 0);
  EXPECT_EQ(folder.read("out.inc").find("h1\r\n"), 0u);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"in.vtx", "out.inc"}));
}

// A break of the preview while it draws leaves the old picture.
TEST(Replacing, ASignalWhileThePictureIsDrawnLeavesTheOldOne) {
  TempFolder folder;
  folder.write("in.vtx", random_list(300000, 5, Spellings::kPlainDecimals));
  ASSERT_EQ(run_with_arguments(folder, {"in.vtx", "big.inc"}).status, 0);
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    folder.write("pic.svg", "the old picture");
    Started run(folder, {"--preview", "big.inc", "pic.svg"});
    ASSERT_TRUE(grows_to(folder.path() / beside("pic.svg"), 0));
    run.signal(ending.signal);
    EXPECT_EQ(run.wait(), 1000 + ending.signal);
    EXPECT_EQ(folder.read("pic.svg"), "the old picture");
    EXPECT_EQ(folder.exists(beside("pic.svg")), ending.signal == SIGKILL);
    fs::remove(folder.path() / beside("pic.svg"));
  }
}

// A conversion that ends by itself, or by a failure in its input, replaces
// OUTPUT, whose permission bits, owner and group the new one takes; a
// failure of its own (a full disk) leaves it.
TEST(Replacing, TheNewOutputTakesTheOldOnesPlaceAndPermissions) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 0\r\n1 0 0\r\n0 1 0\r\n");
  folder.write("bad.vtx", kHeaderInput + "0 0 0\r\n1 0 0\r\n0 1 0\r\n1 1 1e99\r\n");
  const bool root = ::geteuid() == 0;
  for (const char* input : {"in.vtx", "bad.vtx"}) {
    SCOPED_TRACE(input);
    folder.write("out.inc", "the old bytes");
    const fs::path out = folder.path() / "out.inc";
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    if (root) {
      ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    }
    const RunResult run = run_with_arguments(folder, {"--extrude", "1", input, "out.inc"});
    EXPECT_EQ(run.status, std::string(input) == "in.vtx" ? 0 : 1) << run.errors;
    EXPECT_EQ(folder.read("out.inc").find("h1\r\n"), 0u);
    struct stat status {};
    ASSERT_EQ(::stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
      EXPECT_EQ(status.st_uid, 65534u);
      EXPECT_EQ(status.st_gid, 65534u);
    }
    EXPECT_FALSE(folder.exists(beside("out.inc")));
  }
}

// A small file system filled for real: the old output stays, and nothing is
// left beside it, also where the old file takes the room the new one needed.
// The mount needs root, which CI has.
TEST(Replacing, AFullDiskLeavesTheOldOutput) {
  TempFolder here;
  TempFolder small;
  if (::mount("tmpfs", small.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs could be mounted here";
  }
  here.write("in.vtx", random_list(2000, 7, Spellings::kPlainDecimals));
  for (const std::size_t old : {std::size_t{13}, std::size_t{40000}}) {
    SCOPED_TRACE(old);
    small.write("out.inc", std::string(old, 'o'));
    const std::string out = (small.path() / "out.inc").string();
    const RunResult run = run_with_arguments(here, {"in.vtx", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "trivert: " + out + ": Disk full\n");
    EXPECT_EQ(small.read("out.inc"), std::string(old, 'o'));
    EXPECT_EQ(names_in(small), std::vector<std::string>{"out.inc"});
  }
  ::umount(small.path().c_str());
}

// A symbolic link is followed: its target is replaced, the link stays, and
// the new file is made beside the target.
TEST(Replacing, ASymbolicLinkKeepsItsLink) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 0\r\n1 0 0\r\n0 1 0\r\n");
  fs::create_directory(folder.path() / "real");
  folder.write("real/target.inc", "the old bytes");
  fs::create_symlink("real/target.inc", folder.path() / "link.inc");
  ASSERT_EQ(run_with_arguments(folder, {"in.vtx", "link.inc"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.inc"));
  EXPECT_EQ(folder.read("real/target.inc").find("h1\r\n"), 0u);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"in.vtx", "link.inc", "real"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "real"), fs::directory_iterator()),
            1);
}

// Where a rename cannot serve, the output is written in place as the
// dialogue writes it: a file of two links (both names see the new bytes),
// and a folder that refuses a new file.
TEST(Replacing, WhereARenameCannotServeTheOutputIsWrittenInPlace) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 0\r\n1 0 0\r\n0 1 0\r\n");
  folder.write("out.inc", "the old bytes");
  fs::create_hard_link(folder.path() / "out.inc", folder.path() / "other.inc");
  ASSERT_EQ(run_with_arguments(folder, {"in.vtx", "out.inc"}).status, 0);
  EXPECT_EQ(folder.read("other.inc"), folder.read("out.inc"));
  EXPECT_EQ(folder.read("out.inc").find("h1\r\n"), 0u);
  EXPECT_EQ(fs::hard_link_count(folder.path() / "out.inc"), 2u);

  const std::optional<std::string> prefix = as_ordinary_user(folder);
  if (!prefix) GTEST_SKIP() << "running as root without a way to drop privileges";
  fs::remove(folder.path() / "other.inc");
  folder.write("out.inc", "the old bytes");
  fs::permissions(folder.path() / "out.inc", fs::perms::all);
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  const RunResult run = run_with_arguments(folder, {"in.vtx", "out.inc"}, *prefix);
  fs::permissions(folder.path(), fs::perms::all);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(folder.read("out.inc").find("h1\r\n"), 0u);
  EXPECT_FALSE(folder.exists(beside("out.inc")));
}

// Two runs on one OUTPUT never interleave: while one writes, another is
// refused at once, whether OUTPUT was there before or not.
TEST(Replacing, ASecondRunIsRefusedWhileTheFirstWrites) {
  for (const bool old : {true, false}) {
    SCOPED_TRACE(old);
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder.path() / "feed").c_str(), 0600), 0);
    folder.write("in.vtx", kHeaderInput + "0 0 0\r\n1 0 0\r\n0 1 0\r\n");
    if (old) folder.write("out.inc", "the old bytes");
    Started first(folder, {"feed", "out.inc"});
    std::ofstream feed(folder.path() / "feed", std::ios::binary);
    feed << random_list(5000, 3, Spellings::kPlainDecimals) << std::flush;
    ASSERT_TRUE(grows_to(folder.path() / beside("out.inc"), 512));
    const RunResult second = run_with_arguments(folder, {"in.vtx", "out.inc"});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.errors, "trivert: out.inc: Permission denied\n");
    feed.close();
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(folder.read("out.inc").find("h1\r\n"), 0u);
    EXPECT_FALSE(folder.exists(beside("out.inc")));
  }
}

// STL writes its count over its start, so a FIFO or a device is refused by
// its kind, at once: no reader is waited for.
TEST(Replacing, StlRefusesAFifoOrADeviceAtOnce) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 0\r\n1 0 0\r\n0 1 0\r\n");
  ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
  for (const char* output : {"fifo", "/dev/null"}) {
    SCOPED_TRACE(output);
    const RunResult run =
        run_with_arguments(folder, {"--format", "stl", "in.vtx", output}, "timeout 10");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "trivert: " + std::string(output) + ": Bad file mode\n");
  }
}

}  // namespace
}  // namespace trivert::testing
