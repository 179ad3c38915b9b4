/*
 * Plays back one queue of bytes, gaps and breaks: type(), pause() and interrupt() append to it,
 * while read_byte() and discard_typed_ahead() take from its front.
 */
#include "platform/memory_terminal.h"

namespace trivert {

void MemoryTerminal::type(std::string_view bytes) {
  for (char c : bytes) script_.push_back({ReadStatus::kByte, static_cast<unsigned char>(c)});
}

void MemoryTerminal::pause() { script_.push_back({ReadStatus::kTimeout, 0}); }

void MemoryTerminal::interrupt() { script_.push_back({ReadStatus::kInterrupt, 0}); }

void MemoryTerminal::restore() {
  raw_ = false;
  ++restores_;
}

void MemoryTerminal::write(std::string_view bytes) {
  if (present_) written_.append(bytes);
}

ByteRead MemoryTerminal::read_byte(int timeout_ms) {
  if (!keyboard_) return {ReadStatus::kClosed, 0};
  while (!script_.empty()) {
    ByteRead next = script_.front();
    script_.pop_front();
    // A break met while nobody watches is dropped for good, not kept for a later watch.
    if (next.status == ReadStatus::kInterrupt && !watching_) continue;
    // An untimed wait outlasts a gap: with "a", a pause and "b" queued, two such reads give 'a'
    // and 'b'.
    if (next.status == ReadStatus::kTimeout && timeout_ms < 0) continue;
    return next;
  }
  return {timeout_ms < 0 ? ReadStatus::kClosed : ReadStatus::kTimeout, 0};
}

void MemoryTerminal::discard_typed_ahead() {
  ++discards_;
  while (!script_.empty() && script_.front().status == ReadStatus::kByte) script_.pop_front();
}

}  // namespace trivert
