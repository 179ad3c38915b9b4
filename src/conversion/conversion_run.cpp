#include "conversion/conversion_run.h"

namespace trivert {

void ConversionRun::run() { platform_.process().exit(0); }

}  // namespace trivert
