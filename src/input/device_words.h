#pragma once

#include <optional>
#include <string_view>

namespace trivert {

// The device words a typed name may begin with ("KYBD:" and so on, any case).
enum class DeviceWord { kNone, kKybd, kScrn, kCons, kLpt1, kLpt2, kLpt3, kPipe, kCom1, kCom2 };

// What a device word does in one direction: reading the vertex list from it,
// or writing the scene file to it.
enum class DeviceUse {
  kKeyboard,        // the keys typed at the terminal
  kStandardOutput,  // standard output, drawn on the screen when that is one
  kSystemDevice,    // the system's device of the word's name, where it has one
  kWrongDirection,  // 54 "Bad file mode": the device exists, but not this way round
  kUnavailable,     // 68 "Device unavailable": this system has no such device
};

// The device word a typed name begins with: four letters of the table in any
// case and a colon, whatever follows. kNone for every other name.
DeviceWord device_word(std::string_view typed);

// What the word does when read from and when written to; the word is not
// kNone. The one statement of the device words' meanings, for the reader
// and the writer alike.
DeviceUse reading_use(DeviceWord word);
DeviceUse writing_use(DeviceWord word);

// The name of the system's device that a word stands for ("LPT1").
std::string_view system_device_name(DeviceWord word);

// The failure a use that refuses raises; none for the keyboard, standard
// output and the system's devices.
std::optional<int> device_refusal(DeviceUse use);

}  // namespace trivert
