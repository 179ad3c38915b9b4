#include "conversion/command_line.h"
#include "conversion/conversion_run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    return trivert::answer_arguments(trivert::program_arguments(argc, argv),
                                     trivert::native_batch_platform());
  }
  trivert::ConversionRun(trivert::native_platform()).run();
}
