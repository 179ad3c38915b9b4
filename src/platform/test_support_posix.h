#pragma once

// Helpers for the tests of the POSIX platform: a real temporary folder, a
// forked child for what changes the whole process (limits, signals, the
// current directory), and a pseudo-terminal for what needs a terminal.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace trivert::testing {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the test ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trivert-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool made() const { return !path_.empty(); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs `body` in a forked child and gives its exit status, or 1000 plus the
// signal that killed it. The child is killed after five seconds, so a body
// that hangs fails instead of stopping the test run.
template <typename Body>
int run_in_child(Body body) {
  pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// A pseudo-terminal pair: the test types into `master` and reads what the
// program wrote; the program sees `slave` as its terminal.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    const char* name = ::ptsname(master);
    if (name != nullptr) slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool made() const { return slave >= 0; }
  void type(const std::string& bytes) const {
    if (::write(master, bytes.data(), bytes.size()) < 0) return;
  }
  // What the program wrote, as far as it arrives within a short while.
  std::string screen() const {
    std::string seen;
    pollfd ready{master, POLLIN, 0};
    char bytes[256];
    while (::poll(&ready, 1, 100) > 0) {
      ssize_t got = ::read(master, bytes, sizeof bytes);
      if (got <= 0) break;
      seen.append(bytes, static_cast<std::size_t>(got));
    }
    return seen;
  }

  int master = -1;
  int slave = -1;
};

}  // namespace trivert::testing
