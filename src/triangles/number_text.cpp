#include "triangles/number_text.h"
