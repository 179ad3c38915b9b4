#include <iostream>
#include <string_view>

#include "conversion/command_line.h"
#include "conversion/conversion_run.h"
#include "platform/platform.h"
#include "preview/scene_preview.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--preview") {
    return trivert::preview_scene({argv + 2, static_cast<std::size_t>(argc - 2)},
                                  trivert::posix_platform(), std::cerr);
  }
  if (argc > 1) return trivert::answer_arguments(argc, argv);
  trivert::ConversionRun(trivert::posix_platform()).run();
}
