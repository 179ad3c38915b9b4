#include "preview/scene_lines.h"

#include <cstring>

namespace trivert {
namespace {

// Large blocks: the scene is read twice, and each read is a system call.
constexpr std::size_t kBlockSize = std::size_t{1} << 18;

std::string_view without_carriage_return(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

SceneLines::SceneLines(File& file) : file_(file), block_(kBlockSize) {}

bool SceneLines::refill() {
  if (ended_) return false;
  const Transfer moved = file_.read(block_.data(), block_.size());
  error_ = moved.error;
  at_ = 0;
  filled_ = moved.count;
  ended_ = moved.count == 0;
  return !ended_;
}

// A line that lies whole in the block is handed out where it lies; only one
// that a block boundary cuts is gathered.
SceneLines::Status SceneLines::next() {
  gathered_.clear();
  line_ = {};
  ++number_;
  for (;;) {
    if (at_ == filled_ && !refill()) {
      if (error_ != PlatformError::kNone) return Status::kReadError;
      line_ = gathered_;
      return gathered_.empty() ? Status::kEnd : Status::kUnterminated;
    }
    const char* start = block_.data() + at_;
    const std::size_t left = filled_ - at_;
    const void* feed = std::memchr(start, '\n', left);
    const std::size_t part =
        feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) : left;
    // One byte more than the longest line leaves room for its carriage return.
    if (gathered_.size() + part > kLongestLine + 1) return Status::kTooLong;
    at_ += part;
    taken_ += part;
    if (feed == nullptr) {
      gathered_.append(start, part);
      continue;
    }
    ++at_;
    ++taken_;
    if (gathered_.empty()) {
      line_ = without_carriage_return({start, part});
    } else {
      gathered_.append(start, part);
      line_ = without_carriage_return(gathered_);
    }
    return line_.size() > kLongestLine ? Status::kTooLong : Status::kLine;
  }
}

}  // namespace trivert
