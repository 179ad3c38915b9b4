#pragma once

#include <string_view>

namespace trivert {

// What the scene output needs of the console: when SCRN: or CONS: names a
// standard output that is the screen, the scene goes onto the screen as the
// console's own text does, so that no byte of it reaches the terminal as a
// control and the console still knows where its cursor is. The console
// dialogue provides it; the scene subsystem knows nothing else of it.
class SceneConsole {
 public:
  virtual ~SceneConsole() = default;

  // Shows the bytes at the cursor: CR and LF move the cursor as they do for
  // the console's lines, every other byte is drawn as its glyph, the text
  // area scrolls as needed.
  virtual void show_scene_text(std::string_view bytes) = 0;
};

}  // namespace trivert
