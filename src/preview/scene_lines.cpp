#include "preview/scene_lines.h"

#include <cstring>

namespace trivert {
namespace {

std::string_view without_carriage_return(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

SceneLines::SceneLines(File& file) : file_(file), block_(kBlockSize) {}

bool SceneLines::refill() {
  if (ended_) return false;
  const Transfer moved = file_.read(block_.data(), block_.size());
  error_ = moved.error;
  before_block_ += filled_;
  at_ = 0;
  filled_ = moved.count;
  ended_ = moved.count == 0;
  return !ended_;
}

// A line that lies whole in the block is handed out where it lies.
SceneLines::Status SceneLines::next() {
  ++number_;
  const std::size_t left = filled_ - at_;
  const char* start = block_.data() + at_;
  const void* feed = left > 0 ? std::memchr(start, '\n', left) : nullptr;
  if (feed == nullptr) return gather();
  const auto part = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
  // One byte more than the longest line leaves room for its carriage return.
  if (part > kLongestLine + 1) return Status::kTooLong;
  at_ += part + 1;
  line_ = without_carriage_return({start, part});
  return line_.size() > kLongestLine ? Status::kTooLong : Status::kLine;
}

// A line that the block's end cuts is gathered from this block and the next.
SceneLines::Status SceneLines::gather() {
  gathered_.clear();
  line_ = {};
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
    if (gathered_.size() + part > kLongestLine + 1) return Status::kTooLong;
    gathered_.append(start, part);
    at_ += part;
    if (feed != nullptr) {
      ++at_;
      line_ = without_carriage_return(gathered_);
      return line_.size() > kLongestLine ? Status::kTooLong : Status::kLine;
    }
  }
}

}  // namespace trivert
