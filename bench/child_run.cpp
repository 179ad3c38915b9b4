/*
 * Starts a program by way of the launcher, waits for the launcher to end and reads the costs it
 * left in a small result file. The spawn setup redirects the standard streams, which the measured
 * program inherits from the launcher. The result file has a fixed name in the current folder, so
 * runs there must follow one another and not overlap.
 */
#include "child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace trivert::bench {
namespace {

constexpr const char* kResult = "launch-result.txt";

// Owns both spawn objects; a copy would destroy them twice.
class SpawnActions {
 public:
  SpawnActions(const std::string& stdin_path, const std::string& stdout_path) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_addopen(&actions_, 0, stdin_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Must follow the open of descriptor 1. Sharing one open file also shares its offset, so
    // output and errors do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions_, 1, 2);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID);
  }
  ~SpawnActions() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawn(&pid, args[0], &actions_, &attributes_, args.data(), environ);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + strerror(error));
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) != pid) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return status;
}

}  // namespace

ChildCost run_child(const std::string& launcher, const std::vector<std::string>& argv,
                    const std::string& stdin_path, const std::string& stdout_path) {
  std::vector<std::string> launch = {launcher, kResult};
  launch.insert(launch.end(), argv.begin(), argv.end());
  // A launcher that dies early must not be credited with the numbers of the run before.
  std::remove(kResult);
  int status = wait_for(SpawnActions(stdin_path, stdout_path).spawn(launch));
  ChildCost cost;
  std::ifstream result(kResult);
  // The fields are read in the order child_launcher prints them. The status tested here is the
  // launcher's own; that of the measured program arrives in cost.exit_status.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !(result >> cost.exit_status >> cost.seconds >> cost.read_calls >> cost.write_calls >>
        cost.peak_rss_kib >> cost.user_seconds >> cost.system_seconds)) {
    throw std::runtime_error("the launcher could not run " + argv[0]);
  }
  return cost;
}

}  // namespace trivert::bench
