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

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  precision = precision < 1 ? 1 : precision > 18 ? 18 : precision;
  digits = digits < 0 ? 0 : digits > 18 ? 18 : digits;
  char buf[512];
  char sep = DecimalSeparator();
  if (format == TFloatFormat::ffFixed || format == TFloatFormat::ffNumber) {
    // More integer digits than the precision: the exponent form, as the library does.
    double mag = std::fabs(value);
    if (mag >= 1 && std::floor(std::log10(mag)) + 1 > precision) {
      format = TFloatFormat::ffGeneral;
    } else {
      std::snprintf(buf, sizeof buf, "%.*f", digits, value);
      std::string s = buf;
      for (char& c : s)
        if (c == '.') c = sep;
      if (s[0] == '-' && s.find_first_not_of("0,.", 1) == std::string::npos) s.erase(0, 1);
      return s;
    }
  }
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
