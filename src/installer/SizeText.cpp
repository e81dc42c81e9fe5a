#include "installer/SizeText.h"

#include "platform/sys/Locale.h"

namespace inst {

std::string SizeText(int64_t bytes) {
  const double s = static_cast<double>(bytes);
  if (s <= 0) return {};
  if (s < 1024) return plat::FloatToStrF(s, plat::TFloatFormat::ffFixed, 7, 0) + " Bytes";
  if (s < 1048576) return plat::FloatToStrF(s / 1024, plat::TFloatFormat::ffFixed, 7, 3) + " KB";
  return plat::FloatToStrF(s / 1048576, plat::TFloatFormat::ffFixed, 7, 3) + " MB";
}

}  // namespace inst
