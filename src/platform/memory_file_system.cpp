#include "platform/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/replacement_name.h"

namespace trivert {

// A file handed out by MemoryFileSystem; works on the entry by path so that
// the test sees every change at once.
class MemoryFile : public File {
 public:
  // An entry of the file system, or one of the standard streams.
  enum class Stream { kNone, kInput, kOutput };

  MemoryFile(MemoryFileSystem& fs, std::string path, bool device, Stream stream = Stream::kNone)
      : fs_(fs), path_(std::move(path)), device_(device), stream_(stream) {
    ++fs_.open_files_;
  }
  ~MemoryFile() override { MemoryFile::close(); }

  Transfer read(char* into, std::size_t size) override {
    ++fs_.reads_;
    if (fs_.read_error_ != PlatformError::kNone) return {0, fs_.read_error_};
    const std::string& data = target();
    // A device gives at most one byte per call, so a caller that expects full blocks from it is
    // found out.
    if (device_) size = std::min<std::size_t>(size, 1);
    // The content may have shrunk below the position since the last read. With 3 bytes left and
    // position 5 this gives 3 - 3 = 0 instead of wrapping below zero.
    std::size_t count = std::min(size, data.size() - std::min(data.size(), position_));
    std::copy_n(data.data() + position_, count, into);
    position_ += count;
    return {count, PlatformError::kNone};
  }

  // Appends whatever the read position is, so replacing content needs truncate() first. With 4
  // bytes free, writing 10 stores 4 and returns 4 without an error; the next write returns 0 and
  // kNoSpace.
  Transfer write(const char* bytes, std::size_t size) override {
    ++fs_.writes_;
    if (fs_.write_error_ != PlatformError::kNone) return {0, fs_.write_error_};
    std::size_t count = size;
    if (fs_.free_space_) {
      count = std::min(count, *fs_.free_space_);
      *fs_.free_space_ -= count;
    }
    target().append(bytes, count);
    if (count == 0 && size > 0) return {0, PlatformError::kNoSpace};
    return {count, PlatformError::kNone};
  }

  PlatformError truncate() override {
    ++fs_.truncates_;
    target().clear();
    return PlatformError::kNone;
  }

  PlatformError close() override {
    if (open_) --fs_.open_files_;
    if (open_ && replaces_) fs_.entries_.erase(path_);
    open_ = false;
    return fs_.close_error_;
  }

  PlatformError keep() override {
    if (!open_ || !replaces_) return PlatformError::kNone;
    auto fresh = fs_.entries_.extract(path_);
    fs_.entries_[*replaces_] = std::move(fresh.mapped());
    path_ = *std::exchange(replaces_, std::nullopt);
    return PlatformError::kNone;
  }

  // The file this one replaces whole once kept.
  void replace(std::string target) { replaces_ = std::move(target); }

  bool is_device() const override { return device_; }
  PlatformError set_raw_mode() override { return PlatformError::kNone; }
  std::optional<FileIdentity> identity() const override {
    // The streams have no entry to take a number from. Standard output sent to a file is opened
    // without a stream kind and so does have an identity.
    if (stream_ != Stream::kNone) return std::nullopt;
    return FileIdentity{1, fs_.entries_[path_].inode};
  }

  // Writing at an offset: bytes over the content take no space, bytes past
  // its end take free space as write() does; a gap is filled with zeros.
  Transfer write_at(std::uint64_t offset, const char* bytes, std::size_t size) override {
    ++fs_.writes_;
    if (device_ || stream_ != Stream::kNone) return File::write_at(offset, bytes, size);
    if (fs_.write_at_error_ != PlatformError::kNone) return {0, fs_.write_at_error_};
    std::string& data = target();
    const auto start = static_cast<std::size_t>(offset);
    std::size_t count = size;
    if (fs_.free_space_ && start + size > data.size()) {
      const std::size_t inside = data.size() > start ? data.size() - start : 0;
      const std::size_t gap = start > data.size() ? start - data.size() : 0;
      const std::size_t room = *fs_.free_space_ > gap ? *fs_.free_space_ - gap : 0;
      // With 10 bytes of content, offset 8, size 6 and 3 bytes free, 2 bytes lie inside and 3 fit
      // beyond, so count is 5 and the free space drops to 0. This branch runs only when the write
      // passes the end, so count is never below inside and the subtraction that follows cannot
      // wrap.
      count = std::min(size, inside + room);
      *fs_.free_space_ -= std::min(*fs_.free_space_, gap + (count - inside));
    }
    if (start + count > data.size()) data.resize(start + count, '\0');
    std::copy_n(bytes, count, data.begin() + static_cast<std::ptrdiff_t>(start));
    return {count, PlatformError::kNone};
  }

 private:
  std::string& target() {
    if (stream_ == Stream::kInput) return fs_.standard_input;
    if (stream_ == Stream::kOutput) return fs_.standard_output;
    return fs_.entries_[path_].content;
  }

  MemoryFileSystem& fs_;
  std::string path_;
  bool device_;
  Stream stream_;
  bool open_ = true;
  std::size_t position_ = 0;
  std::optional<std::string> replaces_;
};

MemoryFileSystem::MemoryFileSystem() {
  // add_folder() creates the parents below the root but not the root itself, and names directly
  // under it need it as their parent.
  entries_["/"].folder = true;
  add_folder("/work");
}

// Resolves "." and ".." and drops doubled or trailing slashes: "../a//b" in "/work/x" becomes
// "/work/a/b". A ".." at the root stays there, and without a current folder the root is the base.
// A result passed in again comes back unchanged, which find() relies on. Backslashes are ordinary
// characters here.
std::string MemoryFileSystem::absolute(const std::string& path) const {
  std::string joined = (!path.empty() && path[0] == '/') ? path : cwd_.value_or("/") + "/" + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    // The last part has no slash after it; clipping to the size makes start pass the end and stops
    // the loop.
    std::size_t end = std::min(joined.find('/', start), joined.size());
    std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const auto& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

PlatformError MemoryFileSystem::check_parent(const std::string& absolute_path) {
  const std::size_t slash = absolute_path.rfind('/');
  // For "/a.vtx" the part before the slash is empty, and find() would take an empty path as the
  // current folder, so the root is named outright.
  Entry* entry = find(slash == 0 ? std::string("/") : absolute_path.substr(0, slash));
  if (entry == nullptr || !entry->folder) return PlatformError::kPathMissing;
  return PlatformError::kNone;
}

void MemoryFileSystem::add_folder(const std::string& path) {
  std::string full = absolute(path);
  // Creates each missing parent in turn: "/a/b/c" makes "/a" and then "/a/b".
  for (std::size_t slash = full.find('/', 1); slash != std::string::npos;
       slash = full.find('/', slash + 1)) {
    Entry& parent = entries_[full.substr(0, slash)];
    parent.folder = true;
  }
  Entry& entry = entries_[full];
  entry.folder = true;
  entry.inode = next_inode_++;
}

void MemoryFileSystem::add_file(const std::string& path, std::string content) {
  std::string full = absolute(path);
  std::string parent = full.substr(0, full.rfind('/'));
  if (!parent.empty()) add_folder(parent);
  Entry& entry = entries_[full];
  // Adding over an existing file drops its old flags, and the new inode makes it a different file
  // to identity checks.
  entry = Entry{};
  entry.content = std::move(content);
  entry.inode = next_inode_++;
}

void MemoryFileSystem::add_device(const std::string& path, std::string content) {
  add_file(path, std::move(content));
  // Set after add_file(), which resets the whole entry.
  entries_[absolute(path)].device = true;
}

MemoryFileSystem::Entry* MemoryFileSystem::find(const std::string& path) {
  // A lookup that does not insert, so asking about a missing path leaves it missing.
  auto it = entries_.find(absolute(path));
  return it == entries_.end() ? nullptr : &it->second;
}

std::string MemoryFileSystem::content(const std::string& path) {
  Entry* entry = find(path);
  return entry == nullptr ? std::string() : entry->content;
}

OpenResult MemoryFileSystem::open_for_reading(const std::string& path) {
  if (next_open_error_ != PlatformError::kNone) {
    // The preset error is used up by one open; the next one goes through the normal checks.
    return {nullptr, std::exchange(next_open_error_, PlatformError::kNone), false};
  }
  std::string full = absolute(path);
  if (PlatformError error = check_parent(full); error != PlatformError::kNone) {
    return {nullptr, error, false};
  }
  Entry* entry = find(full);
  if (entry == nullptr) return {nullptr, PlatformError::kFileMissing, false};
  if (entry->folder) return {nullptr, PlatformError::kIsFolder, true};
  if (!entry->readable) return {nullptr, PlatformError::kAccessDenied, true};
  return {std::make_unique<MemoryFile>(*this, full, entry->device), PlatformError::kNone, true};
}

OpenResult MemoryFileSystem::open_for_writing(const std::string& path) {
  if (next_open_error_ != PlatformError::kNone) {
    return {nullptr, std::exchange(next_open_error_, PlatformError::kNone), false};
  }
  std::string full = absolute(path);
  if (PlatformError error = check_parent(full); error != PlatformError::kNone) {
    return {nullptr, error, false};
  }
  Entry* entry = find(full);
  if (entry != nullptr && entry->folder) return {nullptr, PlatformError::kIsFolder, true};
  if (entry != nullptr && !entry->writable) return {nullptr, PlatformError::kAccessDenied, true};
  bool existed = entry != nullptr;
  if (outputs == Outputs::kReplacedWhole && !(existed && entry->device)) {
    const std::string fresh = replacement_name(full, std::string_view("/"));
    add_file(fresh, {});
    auto file = std::make_unique<MemoryFile>(*this, fresh, false);
    file->replace(full);
    return {std::move(file), PlatformError::kNone, existed};
  }
  if (!existed) add_file(full, {});
  bool device = find(full)->device;
  return {std::make_unique<MemoryFile>(*this, full, device), PlatformError::kNone, existed};
}

std::unique_ptr<File> MemoryFileSystem::open_standard_output() {
  if (standard_output_file) {
    // Still a device although it has an entry behind it, so write_at() is passed to the base
    // class.
    return std::make_unique<MemoryFile>(*this, absolute(*standard_output_file), true);
  }
  // The path only fills the argument: with a stream kind set, target() and identity() never use
  // it.
  return std::make_unique<MemoryFile>(*this, "/", true, MemoryFile::Stream::kOutput);
}

std::unique_ptr<File> MemoryFileSystem::open_standard_input() {
  return std::make_unique<MemoryFile>(*this, "/", true, MemoryFile::Stream::kInput);
}

void MemoryFileSystem::add_drive(char letter, const std::string& root, std::string current,
                                 bool ready) {
  add_folder(root);
  drives_[letter] = Drive{root, std::move(current), ready};
}

DriveFolder MemoryFileSystem::current_folder(char drive) {
  // C: follows cwd_ and is answered before drives_ is looked at, so an entry for it there has no
  // effect.
  if (drive == 'C') {
    if (!cwd_) return {{}, PlatformError::kOther};
    return {*cwd_, PlatformError::kNone};
  }
  auto it = drives_.find(drive);
  if (it == drives_.end()) return {{}, PlatformError::kNoSuchUnit};
  if (!it->second.ready) return {{}, PlatformError::kNotReady};
  return {it->second.current, PlatformError::kNone};
}

std::optional<std::string> MemoryFileSystem::path_on_drive(char drive, std::string_view path) {
  auto slashed = [](std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
  };
  std::string typed = slashed(std::string(path));
  // Stays relative and is resolved against the current folder on opening; an empty path becomes
  // "." for that folder itself.
  if (drive == 'C') return typed.empty() ? std::string(".") : typed;
  auto it = drives_.find(drive);
  if (it == drives_.end()) return std::nullopt;
  const Drive& found = it->second;
  if (!typed.empty() && typed.front() == '/') return absolute(found.root + typed);
  // With root "/d" and current folder "\data", "in.vtx" becomes "/d/data/in.vtx"; absolute()
  // removes the doubled slashes. Whether the drive is ready is not asked here.
  return absolute(found.root + "/" + slashed(found.current) + "/" + typed);
}

std::optional<FileIdentity> MemoryFileSystem::identity_of(const std::string& path) {
  Entry* entry = find(path);
  if (entry == nullptr) return std::nullopt;
  // The same volume number as MemoryFile::identity() gives, so a path and an open file on one
  // entry compare equal.
  return FileIdentity{1, entry->inode};
}

}  // namespace trivert
