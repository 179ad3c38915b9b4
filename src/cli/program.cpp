/*
 * Picks the mode by argc alone: a count of 0 or 1 starts the dialogue.
 */
#include "cli/program.h"

#include "cli/command_line.h"
#include "conversion/conversion_run.h"
#include "platform/platform.h"

namespace trivert {

int run_program(int argc, char** argv) {
  if (argc <= 1) ConversionRun(native_platform()).run();
  return answer_arguments(program_arguments(argc, argv), native_batch_platform());
}

}  // namespace trivert
