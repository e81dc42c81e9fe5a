#pragma once
// Number formats of the user's locale (LC_ALL, LC_NUMERIC, LANG).
#include <string>

namespace plat {

// The decimal separator ("," for a German user); read once, settable for tests.
char DecimalSeparator();
void SetDecimalSeparator(char c);
// Forget the setting so that it is read from the locale again.
void ResetLocale();

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };
// FloatToStrF as the library has it for ffFixed and ffGeneral: precision
// significant digits, digits decimals, the user's decimal separator, no
// thousands separators (ffNumber adds none here either).
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

}  // namespace plat
