#include "installer/SizeText.h"

#include <algorithm>

#include "platform/sys/Locale.h"

namespace inst {

namespace {

// Seven significant digits, or as many as the whole number of the unit has:
// a drive of ten million megabytes and more still reads as a plain number.
int Precision(int64_t wholeUnits) {
  int digits = 1;
  for (int64_t n = wholeUnits; n >= 10; n /= 10) ++digits;
  return std::max(7, digits);
}

}  // namespace

std::string SizeText(int64_t bytes) {
  const double s = static_cast<double>(bytes);
  if (bytes <= 0) return {};
  if (bytes < 1024) return plat::FloatToStrF(s, plat::TFloatFormat::ffFixed, 7, 0) + " Bytes";
  if (bytes < 1048576) return plat::FloatToStrF(s / 1024, plat::TFloatFormat::ffFixed, 7, 3) + " KB";
  return plat::FloatToStrF(s / 1048576, plat::TFloatFormat::ffFixed, Precision(bytes / 1048576), 3) + " MB";
}

}  // namespace inst
