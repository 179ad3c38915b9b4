#include "preview/scene_lines.h"

#include <cstring>

namespace trivert {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 16;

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

SceneLines::Status SceneLines::next() {
  line_.clear();
  ++number_;
  for (;;) {
    if (at_ == filled_ && !refill()) {
      if (error_ != PlatformError::kNone) return Status::kReadError;
      return line_.empty() ? Status::kEnd : Status::kUnterminated;
    }
    const char* start = block_.data() + at_;
    const std::size_t left = filled_ - at_;
    const void* feed = std::memchr(start, '\n', left);
    const std::size_t part =
        feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) : left;
    // One byte more than the longest line leaves room for its carriage return.
    if (line_.size() + part > kLongestLine + 1) return Status::kTooLong;
    line_.append(start, part);
    at_ += part;
    taken_ += part;
    if (feed != nullptr) {
      ++at_;
      ++taken_;
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      return line_.size() > kLongestLine ? Status::kTooLong : Status::kLine;
    }
  }
}

}  // namespace trivert
