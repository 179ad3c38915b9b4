#include "input/file_name.h"
