/*
 * Finds the device word at the front of a typed name and tells what it does in each direction. One
 * constant table holds the names and both uses; recognition searches it by text, the other lookups
 * by word. A caller gets a word first, then its use for reading or writing, and may turn that use
 * into a failure code or none.
 */
#include "input/device_words.h"

#include <algorithm>
#include <array>

#include "failures/run_failure.h"

namespace trivert {
namespace {

struct DeviceEntry {
  std::string_view name;
  DeviceWord word;
  DeviceUse reading;
  DeviceUse writing;
};

using U = DeviceUse;

// Names are four capitals: the colon is looked for at index 4, and only the typed side is raised
// to upper case.
constexpr std::array<DeviceEntry, 9> kDeviceWords{{
    {"KYBD", DeviceWord::kKybd, U::kKeyboard, U::kWrongDirection},
    {"SCRN", DeviceWord::kScrn, U::kWrongDirection, U::kStandardOutput},
    {"CONS", DeviceWord::kCons, U::kWrongDirection, U::kStandardOutput},
    {"LPT1", DeviceWord::kLpt1, U::kWrongDirection, U::kSystemDevice},
    {"LPT2", DeviceWord::kLpt2, U::kWrongDirection, U::kSystemDevice},
    {"LPT3", DeviceWord::kLpt3, U::kWrongDirection, U::kSystemDevice},
    {"PIPE", DeviceWord::kPipe, U::kUnavailable, U::kUnavailable},
    {"COM1", DeviceWord::kCom1, U::kSystemDevice, U::kSystemDevice},
    {"COM2", DeviceWord::kCom2, U::kSystemDevice, U::kSystemDevice},
}};

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// kNone has no row and the search result is dereferenced as it is, so the word must be one from
// the table.
const DeviceEntry& entry(DeviceWord word) {
  return *std::find_if(kDeviceWords.begin(), kDeviceWords.end(),
                       [word](const DeviceEntry& e) { return e.word == word; });
}

}  // namespace

DeviceWord device_word(std::string_view typed) {
  // The length is tested first so that typed[4] and the four letters compared below exist.
  if (typed.size() < 5 || typed[4] != ':') return DeviceWord::kNone;
  for (const DeviceEntry& device : kDeviceWords) {
    if (std::equal(device.name.begin(), device.name.end(), typed.begin(),
                   [](char letter, char c) { return letter == upper(c); })) {
      return device.word;
    }
  }
  return DeviceWord::kNone;
}

DeviceUse reading_use(DeviceWord word) { return entry(word).reading; }

DeviceUse writing_use(DeviceWord word) { return entry(word).writing; }

std::string_view system_device_name(DeviceWord word) { return entry(word).name; }

std::optional<int> device_refusal(DeviceUse use) {
  switch (use) {
    case DeviceUse::kWrongDirection:
      return code::kBadFileMode;
    case DeviceUse::kUnavailable:
      return code::kDeviceUnavailable;
    case DeviceUse::kKeyboard:
    case DeviceUse::kStandardOutput:
    case DeviceUse::kSystemDevice:
      break;
  }
  return std::nullopt;
}

}  // namespace trivert
