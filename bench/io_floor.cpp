/*
 * Times the bare input and output of a conversion: reading a file in 512-byte blocks and writing a
 * given number of bytes, with no work in between. The writes are spread over the reads in
 * proportion to the input consumed, and a last step writes what is left. Opening and closing the
 * files fall inside the timed span.
 */
#include "io_floor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <stdexcept>

namespace trivert::bench {
namespace {

constexpr std::uint64_t kBlock = 512;

// Owns one open file and closes it on destruction, also when a later step throws; a copy would
// close it twice.
class Descriptor {
 public:
  Descriptor(const std::string& path, int flags) : fd_(::open(path.c_str(), flags, 0666)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
  }
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

class FloorLoop {
 public:
  FloorLoop(const std::string& input_path, const std::string& output_path, std::uint64_t bytes)
      : input_(input_path, O_RDONLY),
        output_(output_path, O_WRONLY | O_CREAT | O_TRUNC),
        output_bytes_(bytes) {
    struct stat status {};
    if (fstat(input_.fd(), &status) != 0) throw std::runtime_error("cannot stat the input");
    input_bytes_ = static_cast<std::uint64_t>(status.st_size);
    // The block serves reads and writes alike, so the output repeats what was read last; the
    // spaces remain only where no read has reached.
    block_.fill(' ');
  }

  FloorCost run() {
    std::uint64_t taken = 0;
    for (;;) {
      ssize_t got = ::read(input_.fd(), block_.data(), kBlock);
      ++cost_.read_calls;
      if (got < 0) throw std::runtime_error("read failed");
      if (got == 0) break;
      taken += static_cast<std::uint64_t>(got);
      // Only whole blocks are written here. For 1024 bytes in and 5000 out, the first read owes
      // 2500 and writes 2048, the second brings it to 4608, and the final call adds 392.
      write_up_to(output_owed(taken) / kBlock * kBlock);
    }
    write_up_to(output_bytes_);
    return cost_;
  }

 private:
  // The product is taken in long double because two 64-bit sizes multiplied as integers could
  // overflow.
  std::uint64_t output_owed(std::uint64_t taken) const {
    if (input_bytes_ == 0) return 0;
    return static_cast<std::uint64_t>(static_cast<long double>(output_bytes_) * taken /
                                      input_bytes_);
  }

  void write_up_to(std::uint64_t target) {
    while (written_ < target) {
      std::uint64_t piece = std::min(kBlock, target - written_);
      if (::write(output_.fd(), block_.data(), piece) != static_cast<ssize_t>(piece)) {
        throw std::runtime_error("write failed");
      }
      ++cost_.write_calls;
      written_ += piece;
    }
  }

  // Members are built in this order, so a missing input throws before the output is created or
  // emptied.
  Descriptor input_;
  Descriptor output_;
  std::uint64_t input_bytes_ = 0;
  std::uint64_t output_bytes_;
  std::uint64_t written_ = 0;
  std::array<char, kBlock> block_{};
  FloorCost cost_;
};

}  // namespace

FloorCost run_io_floor(const std::string& input_path, const std::string& output_path,
                       std::uint64_t output_bytes) {
  auto start = std::chrono::steady_clock::now();
  FloorCost cost;
  {
    FloorLoop loop(input_path, output_path, output_bytes);
    cost = loop.run();
  }  // both files closed inside the timed span, as the program closes its own
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return cost;
}

}  // namespace trivert::bench
