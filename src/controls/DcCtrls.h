#pragma once
// The bevelled drawn controls: bevel description, the drawn control and the drawn scroll bar.
#include "controls/DcBevel.h"
#include "controls/DcControl.h"
#include "controls/DcScroll.h"
