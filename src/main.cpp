#include "conversion/command_line.h"
#include "conversion/conversion_run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc > 1) return trivert::answer_arguments(argc, argv);
  trivert::ConversionRun(trivert::native_platform()).run();
}
