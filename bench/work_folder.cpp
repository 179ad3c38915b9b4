/*
 * Makes a scratch folder the current one for an object's lifetime, so the whole-file helpers can
 * work there with bare names.
 */
#include "work_folder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace trivert::bench {

WorkFolder::WorkFolder(const std::string& parent, bool keep)
    : previous_(std::filesystem::current_path()), keep_(keep) {
  // mkdtemp replaces the X's in place, so this must be a writable string; afterwards it holds the
  // real folder name.
  std::string pattern = (std::filesystem::path(parent) / "trivert-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a folder under " + parent);
  }
  path_ = pattern;
  std::filesystem::current_path(path_);
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  // Going back comes first, since a relative parent makes path_ relative to the previous folder.
  std::filesystem::current_path(previous_, ignored);
  if (!keep_) std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + name);
}

std::string read_file(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + name);
  std::ostringstream bytes;
  // An empty file sets only the failbit of bytes, so the result is an empty string, not an
  // exception.
  bytes << file.rdbuf();
  return bytes.str();
}

void remove_file(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(name, ignored);
}

}  // namespace trivert::bench
