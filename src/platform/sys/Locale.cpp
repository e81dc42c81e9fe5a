#include "platform/sys/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/sys/Ansi.h"

namespace plat {
namespace {

struct LocaleState {
  std::mutex mutex;
  bool loaded = false;
  char decimal = '.';
};

LocaleState& L() {
  static LocaleState s;
  return s;
}

std::string LocaleName() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

// Languages that write a decimal comma, for a locale the host has not
// installed (then the C library cannot say).
bool CommaLanguage(const std::string& name) {
  static const char* const kComma[] = {"de", "fr", "es", "it", "nl", "pt", "ru", "pl", "cs", "sk", "sv", "da",
                                       "nb", "nn", "no", "fi", "hu", "ro", "tr", "el", "uk", "bg", "hr", "sl",
                                       "sr", "lt", "lv", "et", "is", "ca", "eu", "gl", "id", "vi", "be", "kk"};
  std::string lang = LowerCase(name.substr(0, name.find_first_of("_.@")));
  for (const char* l : kComma)
    if (lang == l) return true;
  return false;
}

char ReadDecimal() {
  std::string name = LocaleName();
  if (name == "C" || name == "POSIX") return '.';
  locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
  if (loc) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    char c = radix && radix[0] && !radix[1] ? radix[0] : '.';
    freelocale(loc);
    return c;
  }
  return CommaLanguage(name) ? ',' : '.';
}

}  // namespace

char DecimalSeparator() {
  LocaleState& s = L();
  std::lock_guard lock(s.mutex);
  if (!s.loaded) {
    s.decimal = ReadDecimal();
    s.loaded = true;
  }
  return s.decimal;
}

void SetDecimalSeparator(char c) {
  LocaleState& s = L();
  std::lock_guard lock(s.mutex);
  s.decimal = c;
  s.loaded = true;
}

void ResetLocale() {
  LocaleState& s = L();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
}

namespace {

// The fixed form: the value rounded, half away from zero, to at most
// `precision` significant digits and `digits` decimals (from its 18-digit
// decimal form, as the library's conversion works), then written with exactly
// `digits` decimals. Empty when the integer part needs more than `precision`.
std::string Fixed(double value, int precision, int digits, char sep) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
  std::string mant;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mant += *p;
  int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
  int intDigits = exp10 + 1;  // digits before the point (may be <= 0)
  if (mant.find_first_not_of('0') == std::string::npos) intDigits = 1, mant = std::string(18, '0');
  if (intDigits > precision) return "";
  int keep = std::min(precision, intDigits + digits);
  std::string kept;
  if (keep >= 0) {
    kept = mant.substr(0, static_cast<size_t>(keep));
    bool up = static_cast<size_t>(keep) < mant.size() && mant[static_cast<size_t>(keep)] >= '5';
    if (up) {
      int i = keep - 1;
      while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++kept[static_cast<size_t>(i)];
      } else {
        kept.insert(kept.begin(), '1');
        ++intDigits;
      }
    }
  }
  // Place the kept digits: intDigits before the point, then the decimals.
  std::string all = kept;
  int lead = intDigits < 0 ? -intDigits : 0;  // zeros between the point and the digits
  std::string ip, fp;
  if (intDigits > 0) {
    all.resize(std::max(all.size(), static_cast<size_t>(intDigits)), '0');
    ip = all.substr(0, static_cast<size_t>(intDigits));
    fp = all.substr(static_cast<size_t>(intDigits));
  } else {
    ip.assign(1, '0');
    fp = std::string(static_cast<size_t>(lead), '0') + all;
  }
  fp.resize(static_cast<size_t>(digits), '0');
  bool zero = (ip + fp).find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !zero ? "-" : "") + ip;
  if (digits > 0) out += sep + fp;
  return out;
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  precision = precision < 1 ? 1 : precision > 18 ? 18 : precision;
  digits = digits < 0 ? 0 : digits > 18 ? 18 : digits;
  char sep = DecimalSeparator();
  if (format == TFloatFormat::ffFixed || format == TFloatFormat::ffNumber) {
    std::string s = Fixed(value, precision, digits, sep);
    if (!s.empty()) return s;
    // More integer digits than the precision: the general form, as the library does.
    format = TFloatFormat::ffGeneral;
  }
  char buf[512];
  if (format == TFloatFormat::ffExponent) {
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, value);
  } else {
    std::snprintf(buf, sizeof buf, "%.*G", precision, value);
  }
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

}  // namespace plat
