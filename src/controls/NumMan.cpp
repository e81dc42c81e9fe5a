/*
 * The smaller of two ints; either one when they are equal.
 */
#include "controls/NumMan.h"

namespace ctl {

int MinInt(int a, int b) { return a < b ? a : b; }

}  // namespace ctl
