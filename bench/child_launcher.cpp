// child_launcher RESULT PROGRAM [ARGS...]
//
// Runs PROGRAM with this process's standard streams, and writes one line to
// the file RESULT: exit status (-1 when it did not exit normally), seconds
// from its start to its end, read-like and write-like system calls
// (syscr and syscw of /proc/<pid>/io, read from the ended child before it is
// reaped), peak resident memory in KiB (ru_maxrss), and the processor time
// it spent in its own code and in the kernel, in seconds.
//
// Why a launcher of its own: a process's peak memory also counts the memory
// of whatever it was started from, up to the moment the new program replaces
// it. Started straight from the benchmark, the child would carry the
// benchmark's own peak (tens of megabytes of generated input). This launcher
// is linked statically and allocates nothing before the start, so what it
// hands on is about 1 MiB, below the footprint of any program that uses the
// C++ library.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

double now_seconds() {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) * 1e-9;
}

double timeval_seconds(const timeval& span) {
  return static_cast<double>(span.tv_sec) + static_cast<double>(span.tv_usec) * 1e-6;
}

unsigned long long io_count(const char* io, const char* key) {
  const char* at = std::strstr(io, key);
  return at == nullptr ? 0 : std::strtoull(at + std::strlen(key), nullptr, 10);
}

struct Counts {
  unsigned long long reads = 0;
  unsigned long long writes = 0;
};

Counts read_io_counts(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/io", static_cast<int>(pid));
  char io[1024] = {};
  int fd = open(path, O_RDONLY);
  if (fd >= 0) {
    ssize_t got = read(fd, io, sizeof io - 1);
    if (got > 0) io[got] = '\0';
    close(fd);
  }
  return Counts{io_count(io, "syscr:"), io_count(io, "syscw:")};
}

bool wait_unreaped(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: child_launcher RESULT PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  double start = now_seconds();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 127;
  if (!wait_unreaped(pid)) return 1;
  double seconds = now_seconds() - start;
  Counts counts = read_io_counts(pid);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  FILE* result = std::fopen(argv[1], "w");
  if (result == nullptr) return 1;
  std::fprintf(result, "%d %.9f %llu %llu %ld %.6f %.6f\n",
               WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, counts.reads, counts.writes,
               usage.ru_maxrss, timeval_seconds(usage.ru_utime), timeval_seconds(usage.ru_stime));
  return std::fclose(result) == 0 ? 0 : 1;
}
