#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trivert::testing {

// A temporary folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// How one run of the built program went.
struct RunResult {
  int status = -1;
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to standard error
};

// Runs the built trivert in `folder` with `answers` on standard input and
// standard output captured, through the shell. `prefix` is put before the
// command line (for example "ulimit -f 2;").
RunResult run_trivert(const TempFolder& folder, const std::string& answers,
                      const std::string& prefix = "");

// Runs the built trivert in `folder` with `arguments` (each quoted for the
// shell) and `input` on standard input, standard output and standard error
// captured, through the shell as run_trivert does.
RunResult run_with_arguments(const TempFolder& folder, const std::vector<std::string>& arguments,
                             const std::string& prefix = "", const std::string& input = "");

// The answers for the three questions (and the offset when given), each
// ended by CR LF as a script would write them.
std::string answers(const std::string& input, const std::string& output,
                    const std::string& extrusion, const std::string& offset = "");

// Whether the output holds the failure report line of `message`, with a
// location of four and four upper-case hexadecimal digits.
bool has_report_line(const std::string& output, const std::string& message);

// The bytes of a file, empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The examples/ folder of the source tree.
std::filesystem::path examples_folder();

// The prefix that puts the allocator of refusing_allocator.cpp in front of
// the program: blocks of `from` bytes or more are refused, after the first
// `after` of them. A sanitizer build brings its own allocator, which it lets
// the shim stand in front of. Only for the Linux build.
std::string refusing_allocations(std::size_t from, int after = 0);

// Quotes text for the shell.
std::string shell_quote(const std::string& text);

// Whether a command of that name is on the PATH.
bool has_tool(const std::string& name);
// What a tool run in the folder prints, standard error included; "(failed) "
// first when it ends with a status other than 0.
std::string tool_output(const TempFolder& folder, const std::string& command);

}  // namespace trivert::testing
