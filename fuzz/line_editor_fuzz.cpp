// The line editor and the answer rules over arbitrary key streams: keys given
// by name, bytes decoded as the terminal sends them, bytes from redirected
// standard input, and whole questions asked through the console dialogue on
// the in-memory platform. The promises checked:
//   - the answer line never passes 255 characters and the editing point never
//     leaves it; only Enter ends a line and only the break key breaks off;
//   - insert mode follows the key table (switched off, toggled, or kept);
//   - keys that change nothing leave line and point as they were; Home, End
//     and Esc put the point where they say;
//   - the answer rules never raise; a text answer comes from the line, and
//     outside quotes holds no comma and no blank at either end; a number is
//     a finite single, rejected only without a message or with "Overflow" or
//     "Type mismatch";
//   - the dialogue raises nothing but 62 when the keys run out, keeps its
//     cursor on the screen, and never sends the terminal a control byte that
//     is not part of its own drawing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "console/answer_rules.h"
#include "console/console_dialogue.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "failures/program_end.h"
#include "fuzz_check.h"
#include "platform/memory_platform.h"

namespace {

using trivert::EditOutcome;
using trivert::Key;
using trivert::KeyName;
using trivert::LineEditor;

template <std::size_t N>
bool among(KeyName name, const std::array<KeyName, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The keys that switch insert mode off before they act.
constexpr std::array kEndInsert{
    KeyName::kEnter, KeyName::kLineFeed, KeyName::kEscape, KeyName::kCtrlEnd,  KeyName::kLeft,
    KeyName::kRight, KeyName::kHome,     KeyName::kEnd,    KeyName::kWordLeft, KeyName::kWordRight};
// The keys that leave the answer line and the editing point alone.
constexpr std::array kChangeNothing{KeyName::kIgnored,  KeyName::kBell,   KeyName::kEndOfInput,
                                    KeyName::kLineFeed, KeyName::kInsert, KeyName::kEnter,
                                    KeyName::kBreak};

void check_text_answer(const std::string& line) {
  const auto answer = trivert::take_text_answer(line);
  if (const auto* rejection = std::get_if<trivert::Rejection>(&answer)) {
    FUZZ_CHECK(rejection->message.empty());
    return;
  }
  const std::string& text = std::get<std::string>(answer);
  FUZZ_CHECK(line.find(text) != std::string::npos);
  const std::size_t first = line.find_first_not_of(' ');
  if (first != std::string::npos && line[first] == '"') return;
  FUZZ_CHECK(text.find(',') == std::string::npos);
  FUZZ_CHECK(text.empty() || (text.front() != ' ' && text.back() != ' '));
}

void check_number_answer(const std::string& line) {
  const auto answer = trivert::take_number_answer(line);
  if (const auto* rejection = std::get_if<trivert::Rejection>(&answer)) {
    const std::string& message = rejection->message;
    FUZZ_CHECK(message.empty() || message == "Overflow" || message == "Type mismatch");
    return;
  }
  const float value = std::get<float>(answer);
  FUZZ_CHECK(std::isfinite(value));
  if (line.find_first_not_of(' ') == std::string::npos) FUZZ_CHECK(value == 0.0f);
}

// Presses one key and checks what the key table promises about it.
void press(LineEditor& editor, Key key) {
  const std::string line = editor.line();
  const std::size_t point = editor.point();
  const bool insert = editor.insert_mode();
  const EditOutcome outcome = editor.press(key);

  FUZZ_CHECK(editor.line().size() <= LineEditor::kMaxLength);
  FUZZ_CHECK(editor.point() <= editor.line().size());
  FUZZ_CHECK((outcome == EditOutcome::kLineEnded) == (key.name == KeyName::kEnter));
  FUZZ_CHECK((outcome == EditOutcome::kBreak) == (key.name == KeyName::kBreak));
  if (among(key.name, kEndInsert)) {
    FUZZ_CHECK(!editor.insert_mode());
  } else if (key.name == KeyName::kInsert) {
    FUZZ_CHECK(editor.insert_mode() != insert);
  } else {
    FUZZ_CHECK(editor.insert_mode() == insert);
  }
  if (among(key.name, kChangeNothing)) FUZZ_CHECK(editor.line() == line && editor.point() == point);
  if (key.name == KeyName::kHome) FUZZ_CHECK(editor.point() == 0);
  if (key.name == KeyName::kEnd) FUZZ_CHECK(editor.point() == line.size());
  if (key.name == KeyName::kEscape) FUZZ_CHECK(editor.line().empty() && editor.point() == 0);
  if (key.name == KeyName::kCharacter && outcome != EditOutcome::kBell) {
    FUZZ_CHECK(editor.point() == point + 1);
    FUZZ_CHECK(editor.line()[point] == static_cast<char>(key.character));
  }
}

// Feeds keys to the editor; each ended or broken line goes to both rules.
template <typename NextKey>
void edit(NextKey next_key, std::size_t most_keys) {
  LineEditor editor;
  for (std::size_t i = 0; i < most_keys; ++i) {
    const Key key = next_key();
    if (key.name == KeyName::kEndOfInput) break;
    press(editor, key);
    if (key.name == KeyName::kEnter || key.name == KeyName::kBreak) {
      check_text_answer(editor.line());
      check_number_answer(editor.line());
      editor = LineEditor();
    }
  }
  check_text_answer(editor.line());
  check_number_answer(editor.line());
}

void edit_named_keys(std::string_view bytes) {
  std::size_t at = 0;
  edit(
      [&] {
        if (at + 2 > bytes.size()) return Key{KeyName::kEndOfInput, 0};
        const auto name = static_cast<KeyName>(static_cast<unsigned char>(bytes[at]) % 19);
        const auto character = static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        return Key{name, character};
      },
      bytes.size());
}

// Drops the control sequences the screen draws with (ESC [ ... final byte);
// what is left must hold no control byte but BEL, CR and LF.
void check_terminal_bytes(std::string_view written) {
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto byte = static_cast<unsigned char>(written[i]);
    if (byte == 0x1b) {
      FUZZ_CHECK(i + 1 < written.size() && written[i + 1] == '[');
      i += 2;
      while (i < written.size() && ((written[i] >= '0' && written[i] <= '9') || written[i] == ';'))
        ++i;
      FUZZ_CHECK(i < written.size() && written[i] >= 0x40 && written[i] <= 0x7e);
      continue;
    }
    FUZZ_CHECK(byte >= 32 || byte == '\a' || byte == '\r' || byte == '\n');
    FUZZ_CHECK(byte != 127);
  }
}

// Whole questions, as the program asks them, until the keys run out or the
// break key ends the program.
void ask_questions(std::string_view bytes, bool redirected) {
  trivert::MemoryPlatform platform;
  if (redirected) {
    platform.standard.redirect_input(std::string(bytes));
    platform.standard.redirect_output();
  } else {
    platform.keyboard.type(bytes);
  }
  trivert::ProgramEnd end(platform);
  trivert::ConsoleDialogue console(platform, end);
  console.clear_screen();
  try {
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
      const std::string text = console.ask_text("Input  Filename ");
      FUZZ_CHECK(text.size() <= LineEditor::kMaxLength);
      FUZZ_CHECK(std::isfinite(console.ask_number("Enter Z Extrusion Value ")));
      const trivert::Screen& screen = console.screen();
      FUZZ_CHECK(screen.cursor_row() >= 1 && screen.cursor_row() <= screen.text_rows());
      FUZZ_CHECK(screen.cursor_column() >= 1 && screen.cursor_column() <= 81);
    }
    FUZZ_CHECK(!"the questions never ran out of keys");
  } catch (const trivert::RunFailure& failure) {
    FUZZ_CHECK(failure.code() == 62);
  } catch (const trivert::ProcessExited& exited) {
    FUZZ_CHECK(exited.status == 130);
  }
  check_terminal_bytes(platform.keyboard.written());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      edit_named_keys(bytes);
      break;
    case 1: {
      trivert::MemoryTerminal terminal;
      terminal.type(bytes);
      trivert::TerminalKeys keys(terminal);
      edit([&] { return keys.next_key(); }, bytes.size() + 1);
      break;
    }
    case 2: {
      trivert::MemoryStreams streams;
      streams.redirect_input(std::string(bytes));
      trivert::RedirectedKeys keys(streams);
      edit([&] { return keys.next_key(); }, bytes.size() + 1);
      break;
    }
    case 3:
      ask_questions(bytes, false);
      break;
    default:
      ask_questions(bytes, true);
      break;
  }
  return 0;
}
