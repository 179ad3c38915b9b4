#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/key.h"
#include "console/offset_console.h"
#include "console/screen.h"
#include "failures/program_end.h"
#include "failures/report_console.h"
#include "platform/platform.h"
#include "scene/scene_console.h"

namespace trivert {

struct Rejection;

// Everything the program shows and reads on the console: the screen, the
// colours, lines of text, and questions answered on the line editor. A
// question insists: an answer that does not fit gets "Redo from start" and
// the question is asked again. Ctrl-C at a question ends the program through
// ProgramEnd::report_break. With standard output redirected, shown text goes
// there as plain lines ended by CR LF; with standard input redirected,
// answers are read from it byte by byte. It also shows the scene when that
// goes to a standard output that is the screen.
// It owns the screen model and the key source; the platform and the program
// end are borrowed and must outlive it. Raises 5 "Illegal function call" for
// a colour outside 0 to 31 and 62 "Input past end of file" when the keys run
// out while an answer is read; nothing else.
class ConsoleDialogue : public ReportConsole, public OffsetConsole, public SceneConsole {
 public:
  // Attaches itself to `end` as its console.
  ConsoleDialogue(Platform& platform, ProgramEnd& end);
  ~ConsoleDialogue() override;

  void clear_screen();
  // 0 to 31; raises 5 "Illegal function call" outside.
  void set_text_colour(int colour);
  void show_line(std::string_view text) override;
  // Raise 62 "Input past end of file" when redirected input runs out while an
  // answer is read; nothing else.
  std::string ask_text(std::string_view prompt);
  float ask_number(std::string_view prompt) override;
  // The line editor under both questions: the answer line when Enter ends it.
  std::string read_answer_line();

  const Screen& screen() const;

  // ReportConsole
  void write_report(std::string_view text) override;
  void show_break_mark() override;
  void leave_screen() override;

  // SceneConsole: on the screen exactly as a report.
  void show_scene_text(std::string_view bytes) override { write_report(bytes); }

 private:
  struct State;

  template <typename Value, typename Take>
  Value ask(std::string_view prompt, Take take);
  void show_prompt(std::string_view prompt);
  void show_rejection(const Rejection& rejection);
  void finish_answer_line(const std::string& line);
  [[noreturn]] void break_off(const std::string& line);
  void put_on_screen(std::string_view text);
  bool shows_editing() const;

  Platform& platform_;
  ProgramEnd& end_;
  std::unique_ptr<State> state_;
};

}  // namespace trivert
