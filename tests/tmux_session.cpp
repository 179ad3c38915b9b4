#include "tmux_session.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

namespace trivert::testing {
namespace {

std::vector<std::string> split_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

void nap() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

}  // namespace

bool TmuxSession::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const TempFolder& folder, const std::string& command) : folder_(folder) {
  std::random_device seed;
  // tmux -L keeps one server per name, so the random number keeps sessions side by side apart and
  // lets kill-server end this one alone.
  server_ = "trivert-" + std::to_string(seed());
  const std::string program = command.empty() ? shell_quote(TRIVERT_BINARY) : command;
  // Semicolons join the steps, so a failing program still gets its status recorded, and $? must be
  // read right after it. The last sleep keeps the pane and its screen for later captures.
  const std::string script = "stty -g > .stty-before; " + program +
                             "; echo $? > .exit-status; stty -g > .stty-after; "
                             // whatever the program left unread, until half a second of quiet
                             "stty -icanon -echo min 0 time 5; cat > .left-over; "
                             "touch .left-over-read; sleep 600";
  tmux("new-session -d -x 80 -y 25 -c " + shell_quote(folder.path().string()) + " " +
       shell_quote(script));
}

TmuxSession::~TmuxSession() { tmux("kill-server"); }

// The redirection empties the file first, so a failing command gives an empty text, not the last
// command's output.
std::string TmuxSession::tmux(const std::string& arguments) const {
  const std::string out = (folder_.path() / ".tmux-out").string();
  std::system(("tmux -L " + server_ + " -f /dev/null " + arguments + " > " + shell_quote(out) +
               " 2>/dev/null")
                  .c_str());
  return folder_.read(".tmux-out");
}

void TmuxSession::type(const std::string& text) {
  tmux("send-keys -t 0 -l " + shell_quote(text));
  nap();
}

void TmuxSession::keys(const std::string& names) {
  tmux("send-keys -t 0 " + names);
  nap();
}

std::vector<std::string> TmuxSession::rows() {
  std::vector<std::string> rows = split_rows(tmux("capture-pane -p -t 0"));
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // cleared.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  rows.insert(rows.begin(), "");  // rows count from 1
  rows.resize(26);
  return rows;
}

std::vector<std::string> TmuxSession::coloured_rows() {
  std::vector<std::string> rows = split_rows(tmux("capture-pane -p -e -t 0"));
  rows.insert(rows.begin(), "");
  rows.resize(26);
  return rows;
}

TmuxSession::Cursor TmuxSession::cursor() {
  std::istringstream place(tmux("display-message -p -t 0 '#{cursor_y} #{cursor_x}'"));
  Cursor at;
  place >> at.row >> at.column;
  return {at.row + 1, at.column + 1};
}

bool TmuxSession::wait_for(const std::string& text) {
  // The raw capture keeps trailing blanks, which prompts end with.
  for (int i = 0; i < 100; ++i) {
    if (tmux("capture-pane -p -N -t 0").find(text) != std::string::npos) return true;
    nap();
  }
  return false;
}

int TmuxSession::wait_for_exit() {
  for (int i = 0; i < 100; ++i) {
    if (folder_.exists(".exit-status")) {
      // The shell creates the file before echo fills it; the nap gives the number time to arrive.
      nap();
      return std::atoi(folder_.read(".exit-status").c_str());
    }
    nap();
  }
  return -1;
}

std::string TmuxSession::settings_before() const { return folder_.read(".stty-before"); }

std::string TmuxSession::settings_after() const {
  for (int i = 0; i < 40 && !folder_.exists(".stty-after"); ++i) nap();
  return folder_.read(".stty-after");
}

std::string TmuxSession::left_unread() const {
  // .left-over exists as soon as cat starts, so only the marker touched after cat tells that the
  // reading is over.
  for (int i = 0; i < 60 && !folder_.exists(".left-over-read"); ++i) nap();
  return folder_.read(".left-over");
}

void TmuxSession::signal(const std::string& name) {
  // Only this session's program: the child of the pane's shell.
  std::string shell = tmux("display-message -p -t 0 '#{pane_pid}'");
  // A line end left here would cut the pkill command in two before -x.
  shell.erase(shell.find_last_not_of("\n") + 1);
  std::system(("pkill -" + name + " -P " + shell + " -x trivert").c_str());
  nap();
}

std::string TmuxSession::terminal_device() {
  std::string device = tmux("display-message -p -t 0 '#{pane_tty}'");
  device.erase(device.find_last_not_of('\n') + 1);
  return device;
}

}  // namespace trivert::testing
