#include "console/console_dialogue.h"

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "console/answer_rules.h"
#include "console/console_places.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"

namespace trivert {
namespace {

constexpr int kHighestColour = 31;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kAfterPrompt = "? ";
constexpr std::string_view kRedo = "Redo from start";
constexpr std::string_view kBreakMark = "*Break*";
constexpr std::string_view kConsoleRefused =
    "trivert: this console cannot show the program's screen (its virtual terminal mode cannot be "
    "set)\n";

// The answer line as it stands on the screen while it is edited. Cells are
// counted on from where the line starts, row after row, so a long line
// continues on the next row; when it reaches past the text area the screen
// scrolls and the start moves up with it.
class AnswerView {
 public:
  explicit AnswerView(Screen& screen) : screen_(screen) {}

  void start();
  void show(const std::string& line, std::size_t point);
  void place_cursor(std::size_t index);
  // The cursor to the start of the row below the last character.
  void end(std::size_t length);

 private:
  long position(std::size_t index) const { return start_ + static_cast<long>(index); }
  // Only for cells on the screen, where the position is not negative.
  int row_of(std::size_t index) const;
  int column_of(std::size_t index) const;
  void follow_scrolls();
  void make_room(std::size_t index);

  Screen& screen_;
  long start_ = 0;  // cells from the top left corner; negative once scrolled off
  long scrolls_seen_ = 0;
  std::string drawn_;  // the line as it stands on the screen
};

void AnswerView::start() {
  start_ = static_cast<long>(screen_.cursor_row() - 1) * Screen::kColumns +
           (screen_.cursor_column() - 1);
  scrolls_seen_ = screen_.scrolls();
  drawn_.clear();
}

int AnswerView::row_of(std::size_t index) const {
  return static_cast<int>(position(index) / Screen::kColumns) + 1;
}

int AnswerView::column_of(std::size_t index) const {
  return static_cast<int>(position(index) % Screen::kColumns) + 1;
}

void AnswerView::follow_scrolls() {
  start_ -= (screen_.scrolls() - scrolls_seen_) * Screen::kColumns;
  scrolls_seen_ = screen_.scrolls();
}

// Scrolls until the cell of `index` lies inside the text area.
void AnswerView::make_room(std::size_t index) {
  follow_scrolls();
  while (row_of(index) > screen_.text_rows()) {
    screen_.move_cursor(screen_.text_rows(), 1);
    screen_.end_line();
    follow_scrolls();
  }
}

// Draws what changed since the last drawing, blanking what a longer line
// left behind, then puts the cursor at the editing point. Cells scrolled off
// the top are skipped.
void AnswerView::show(const std::string& line, std::size_t point) {
  follow_scrolls();
  const std::size_t cells = std::max(line.size(), drawn_.size());
  const std::size_t unchanged = static_cast<std::size_t>(
      std::mismatch(line.begin(), line.end(), drawn_.begin(), drawn_.end()).first - line.begin());
  const std::size_t first = std::max(unchanged, static_cast<std::size_t>(std::max(0L, -start_)));
  if (first < cells) {
    make_room(first);
    screen_.move_cursor(row_of(first), column_of(first));
    for (std::size_t i = first; i < cells; ++i) {
      screen_.put_character(i < line.size() ? static_cast<unsigned char>(line[i]) : ' ');
    }
  }
  drawn_ = line;
  place_cursor(point);
}

// On a screen too small for the whole line the editing point may have
// scrolled off the top; the cursor then waits in the top left corner.
void AnswerView::place_cursor(std::size_t index) {
  make_room(index);
  if (position(index) < 0) {
    screen_.move_cursor(1, 1);
    return;
  }
  screen_.move_cursor(row_of(index), column_of(index));
}

void AnswerView::end(std::size_t length) {
  const std::size_t last = length > 0 ? length - 1 : 0;
  make_room(last);
  screen_.move_cursor(row_of(last), column_of(last));
  screen_.end_line();
}

std::unique_ptr<KeySource> key_source(Platform& platform) {
  if (platform.streams().input_is_console()) {
    return std::make_unique<TerminalKeys>(platform.terminal());
  }
  return std::make_unique<RedirectedKeys>(platform.streams());
}

// An answer line that the keys leave unfinished is never taken.
Key next_answer_key(KeySource& keys) {
  const Key key = keys.next_key();
  if (key.name == KeyName::kEndOfInput) {
    raise_failure(code::kInputPastEndOfFile, Area::kConversion, ConsolePlace::kAnswerInputEnded);
  }
  return key;
}

// The break signal counts only while a question waits for its answer.
class BreakWatch {
 public:
  explicit BreakWatch(Terminal& terminal) : terminal_(terminal) { terminal_.watch_break(true); }
  ~BreakWatch() { terminal_.watch_break(false); }
  BreakWatch(const BreakWatch&) = delete;
  BreakWatch& operator=(const BreakWatch&) = delete;

 private:
  Terminal& terminal_;
};

}  // namespace

struct ConsoleDialogue::State {
  explicit State(Platform& platform)
      : screen(platform.terminal()),
        view(screen),
        keys(key_source(platform)),
        input_is_console(platform.streams().input_is_console()),
        output_is_console(platform.streams().output_is_console()) {}

  Screen screen;
  AnswerView view;
  std::unique_ptr<KeySource> keys;
  const bool input_is_console;
  const bool output_is_console;
};

// Without its modes the console would show the screen's sequences as text,
// so the run ends before anything is drawn, with one line that says why.
ConsoleDialogue::ConsoleDialogue(Platform& platform, ProgramEnd& end)
    : platform_(platform), end_(end), state_(std::make_unique<State>(platform)) {
  if (state_->screen.modes_refused()) {
    platform_.streams().write_error(kConsoleRefused);
    platform_.process().exit(1);
  }
  end_.attach_console(*this);
}

ConsoleDialogue::~ConsoleDialogue() = default;

const Screen& ConsoleDialogue::screen() const { return state_->screen; }

void ConsoleDialogue::clear_screen() {
  state_->screen.clear();
  state_->screen.flush();
}

void ConsoleDialogue::set_text_colour(int colour) {
  if (colour < 0 || colour > kHighestColour) {
    raise_failure(code::kIllegalFunctionCall, Area::kConversion, ConsolePlace::kTextColour);
  }
  state_->screen.set_foreground(colour);
}

// A line that does not fit in the rest of the row starts on a row of its
// own; a redirected output takes every line whole.
void ConsoleDialogue::show_line(std::string_view text) {
  if (!state_->output_is_console) {
    platform_.streams().write_output(std::string(text) + std::string(kLineEnd));
    return;
  }
  Screen& screen = state_->screen;
  const int room = Screen::kColumns - screen.cursor_column() + 1;
  if (screen.cursor_column() != 1 && static_cast<int>(text.size()) > room) screen.end_line();
  put_on_screen(text);
  screen.end_line();
  screen.flush();
}

void ConsoleDialogue::put_on_screen(std::string_view text) {
  for (char c : text) state_->screen.put_character(static_cast<unsigned char>(c));
}

std::string ConsoleDialogue::ask_text(std::string_view prompt) {
  return ask<std::string>(prompt, take_text_answer);
}

float ConsoleDialogue::ask_number(std::string_view prompt) {
  return ask<float>(prompt, take_number_answer);
}

template <typename Value, typename Take>
Value ConsoleDialogue::ask(std::string_view prompt, Take take) {
  for (;;) {
    show_prompt(prompt);
    const auto answer = take(read_answer_line());
    if (const Value* value = std::get_if<Value>(&answer)) return *value;
    show_rejection(std::get<Rejection>(answer));
  }
}

void ConsoleDialogue::show_prompt(std::string_view prompt) {
  const std::string shown = std::string(prompt) + std::string(kAfterPrompt);
  if (!state_->output_is_console) {
    platform_.streams().write_output(shown);
    return;
  }
  put_on_screen(shown);
  state_->screen.flush();
}

// An empty row under the answer, the reason when there is one, and the
// request to answer again.
void ConsoleDialogue::show_rejection(const Rejection& rejection) {
  show_line("");
  if (!rejection.message.empty()) show_line(rejection.message);
  show_line(kRedo);
}

bool ConsoleDialogue::shows_editing() const {
  return state_->input_is_console || state_->output_is_console;
}

std::string ConsoleDialogue::read_answer_line() {
  State& state = *state_;
  const BreakWatch watch(platform_.terminal());
  LineEditor editor;
  if (shows_editing()) state.view.start();
  for (;;) {
    const EditOutcome outcome = editor.press(next_answer_key(*state.keys));
    if (outcome == EditOutcome::kBell) state.screen.bell();
    if (shows_editing()) state.view.show(editor.line(), editor.point());
    if (outcome == EditOutcome::kBreak) break_off(editor.line());
    if (outcome == EditOutcome::kLineEnded) {
      finish_answer_line(editor.line());
      return editor.line();
    }
    state.screen.flush();
  }
}

void ConsoleDialogue::finish_answer_line(const std::string& line) {
  if (shows_editing()) state_->view.end(line.size());
  state_->screen.flush();
  if (!state_->output_is_console) {
    platform_.streams().write_output(line + std::string(kLineEnd));
  }
}

// The program ends here; the break mark goes right after the typed text.
void ConsoleDialogue::break_off(const std::string& line) {
  if (shows_editing()) state_->view.place_cursor(line.size());
  state_->screen.flush();
  platform_.terminal().watch_break(false);
  end_.report_break();
}

// The report's CR LF pairs end lines on the screen like any other line.
void ConsoleDialogue::write_report(std::string_view text) {
  if (!state_->output_is_console) {
    platform_.streams().write_output(text);
    return;
  }
  Screen& screen = state_->screen;
  for (char c : text) {
    if (c == '\r') {
      screen.move_cursor(screen.cursor_row(), 1);
    } else if (c == '\n') {
      screen.end_line();
    } else {
      screen.put_character(static_cast<unsigned char>(c));
    }
  }
  screen.flush();
}

void ConsoleDialogue::show_break_mark() {
  if (shows_editing()) {
    put_on_screen(kBreakMark);
    state_->screen.flush();
  }
  if (!state_->output_is_console) {
    platform_.streams().write_output(std::string(kBreakMark) + std::string(kLineEnd));
  }
}

void ConsoleDialogue::leave_screen() { state_->screen.restore(); }

}  // namespace trivert
