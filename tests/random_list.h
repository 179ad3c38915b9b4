#pragma once

#include <cstddef>
#include <random>
#include <string>

#include "scene_layout.h"

namespace trivert::testing {

// What a random list's coordinates look like.
enum class Spellings {
  kPlainDecimals,  // whole numbers with a fraction of up to three digits or none
  kEveryForm,      // the forms lists hold (".5", "-.5", "90E3", ...), comments and
                   // empty records between
};

// A vertex list of `vertices` random vertices after the seven header
// records, CR LF; the same list for the same seed.
inline std::string random_list(std::size_t vertices, unsigned seed, Spellings spellings) {
  std::mt19937 random(seed);
  const auto plain = [&] {
    std::string text = std::to_string(static_cast<int>(random() % 20001) - 10000);
    if (random() % 2 == 0) text += "." + std::to_string(random() % 1000);
    return text;
  };
  const auto any_form = [&]() -> std::string {
    switch (random() % 5) {
      case 0:
        return std::to_string(static_cast<int>(random() % 2001) - 1000);
      case 1:
        return "-." + std::to_string(random() % 1000);
      case 2:
        return std::to_string((random() % 100000) / 7.0);
      case 3:
        return std::to_string(random() % 90) + "E" + std::to_string(random() % 9);
      default:
        return "." + std::to_string(random() % 100);
    }
  };
  const bool every_form = spellings == Spellings::kEveryForm;
  std::string list = kHeaderInput;
  for (std::size_t i = 0; i < vertices; ++i) {
    if (every_form && random() % 50 == 0) list += "/* part " + std::to_string(i) + " */\r\n";
    if (every_form && random() % 70 == 0) list += "\r\n";
    for (int axis = 0; axis < 3; ++axis) {
      if (axis > 0) list += ' ';
      list += every_form ? any_form() : plain();
    }
    list += "\r\n";
  }
  return list;
}

}  // namespace trivert::testing
