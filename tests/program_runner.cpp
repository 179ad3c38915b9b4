#include "program_runner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace trivert::testing {

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  path_ = std::filesystem::temp_directory_path() / ("trivert-test-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // A test may have taken away its own rights to the folder, which would block removal, so they
  // are added back first. The error code keeps failures from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file << bytes;
}

std::string TempFolder::read(const std::string& name) const { return read_file(path_ / name); }

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives the end iterator at once, so missing and empty files read
  // alike; TempFolder::exists tells them apart.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The source tree is one folder above this file.
std::filesystem::path examples_folder() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "examples";
}

bool TempFolder::exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool has_tool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string tool_output(const TempFolder& folder, const std::string& command) {
  const std::string log = (folder.path() / "tool.log").string();
  const int status = std::system(("cd " + shell_quote(folder.path().string()) + " && " + command +
                                  " >" + shell_quote(log) + " 2>&1")
                                     .c_str());
  return (status == 0 ? "" : "(failed) ") + read_file(log);
}

namespace {

// Runs the shell text that starts the program in `folder` with `input` on
// standard input. Standard output goes through a pipe, so that a file-size
// limit in the prefix binds the program's files but not the captured output.
RunResult run_in_folder(const TempFolder& folder, const std::string& program,
                        const std::string& input, const std::string& prefix) {
  folder.write(".answers", input);
  const std::string dir = shell_quote(folder.path().string());
  // A pipeline reports the status of cat, so the inner subshell saves the program's own status in
  // .status. The prefix stays inside that subshell, while cat writes .stdout outside its limits. A
  // nonzero result from the whole command therefore means that cd or cat failed, not the program.
  const std::string command = "cd " + dir + " && ((" + prefix + " " + program +
                              " < .answers 2> .stderr; echo $? > .status) | cat > .stdout)";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("shell failed: " + command);
  RunResult result;
  result.status = std::stoi(folder.read(".status"));
  result.output = folder.read(".stdout");
  result.errors = folder.read(".stderr");
  return result;
}

}  // namespace

RunResult run_trivert(const TempFolder& folder, const std::string& answers,
                      const std::string& prefix) {
  return run_in_folder(folder, shell_quote(TRIVERT_BINARY), answers, prefix);
}

RunResult run_with_arguments(const TempFolder& folder, const std::vector<std::string>& arguments,
                             const std::string& prefix, const std::string& input) {
  std::string program = shell_quote(TRIVERT_BINARY);
  for (const std::string& argument : arguments) program += " " + shell_quote(argument);
  return run_in_folder(folder, program, input, prefix);
}

bool has_report_line(const std::string& output, const std::string& message) {
  const std::string line =
      "\r\n" + message + " in line No line number in module TRIVERT  at address ";
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  for (std::size_t at = output.find(line); at != std::string::npos;
       at = output.find(line, at + 1)) {
    // Eleven characters cover a location such as 0040:1A2F plus CR LF. Near the end of the output
    // substr returns fewer, so the size is tested before any indexing.
    const std::string location = output.substr(at + line.size(), 11);
    if (location.size() == 11 && location[4] == ':' && location.substr(9) == "\r\n" &&
        std::all_of(location.begin(), location.begin() + 4, hex) &&
        std::all_of(location.begin() + 5, location.begin() + 9, hex)) {
      return true;
    }
  }
  return false;
}

std::string answers(const std::string& input, const std::string& output,
                    const std::string& extrusion, const std::string& offset) {
  std::string text = input + "\r\n" + output + "\r\n" + extrusion + "\r\n";
  // Without an offset the line is left out altogether, not sent blank.
  if (!offset.empty()) text += offset + "\r\n";
  return text;
}

std::string refusing_allocations(std::size_t from, int after) {
  // These are plain assignments with no semicolon, so they reach only the program that follows
  // them, not the shell or cat.
  std::string prefix = "TRIVERT_REFUSE_FROM=" + std::to_string(from) +
                       " TRIVERT_REFUSE_AFTER=" + std::to_string(after) +
                       " LD_PRELOAD=" + shell_quote(TRIVERT_REFUSING_ALLOCATOR);
  // The shell expands $ASAN_OPTIONS, keeping options already set. The added one stops the
  // sanitizer from refusing to start because another library is loaded ahead of its runtime.
  if (TRIVERT_SANITIZED) prefix += " ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0";
  return prefix;
}

}  // namespace trivert::testing
