#include "child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace trivert::bench {
namespace {

class SpawnActions {
 public:
  SpawnActions(const std::string& stdin_path, const std::string& stdout_path) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_addopen(&actions_, 0, stdin_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0666);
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

void wait_for_end_unreaped(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) throw std::runtime_error("waitid failed");
  }
}

void read_io_counts(pid_t pid, ChildCost& cost) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") cost.read_calls = value;
    if (key == "syscw:") cost.write_calls = value;
  }
}

void reap(pid_t pid, ChildCost& cost) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) != pid) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  cost.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  cost.peak_rss_kib = usage.ru_maxrss;
}

}  // namespace

ChildCost run_child(const std::vector<std::string>& argv, const std::string& stdin_path,
                    const std::string& stdout_path) {
  SpawnActions actions(stdin_path, stdout_path);
  ChildCost cost;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = actions.spawn(argv);
  wait_for_end_unreaped(pid);
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  read_io_counts(pid, cost);
  reap(pid, cost);
  return cost;
}

}  // namespace trivert::bench
