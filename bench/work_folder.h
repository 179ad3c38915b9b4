#pragma once

#include <filesystem>
#include <string>

namespace trivert::bench {

// A fresh temporary folder that becomes the current folder, as a user would
// cd into the folder holding the files before converting. Going out of scope
// returns to the previous folder and removes this one unless it is kept.
class WorkFolder {
 public:
  WorkFolder(const std::string& parent, bool keep);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
  bool keep_;
};

void write_file(const std::string& name, const std::string& bytes);
std::string read_file(const std::string& name);
// Removes the file if it exists, so the next writer creates it afresh.
void remove_file(const std::string& name);

}  // namespace trivert::bench
