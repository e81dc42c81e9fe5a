#pragma once
// The size text of a byte count, as the progress display and the folder
// chooser show it: "512 Bytes", "1,500 KB", "3,000 MB" (the user's decimal
// separator, fixed-point with seven significant digits, or with every whole
// digit where a count of megabytes has more, no thousands separators); empty
// for a count of 0 or less.
#include <cstdint>
#include <string>

namespace inst {

std::string SizeText(int64_t bytes);

}  // namespace inst
