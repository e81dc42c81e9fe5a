/*
 * Turns link text into local file paths and trims blanks. UrlToDosPath decodes percent escapes,
 * then rewrites any text that contains a slash into backslash form without its file scheme.
 * UrlToServerPath builds on it by prefixing the server root to rooted results. TrimBlanksView only
 * narrows a view of its input, and TrimBlanks copies that view into a string.
 */
#include "htmlview/util/ViewUtils.h"

#include "platform/sys/Ansi.h"

namespace hv {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Every byte up to 32 counts, which covers the space and the control characters; the unsigned cast
// keeps bytes above 127 from reading as negative and so as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

void RemoveFirst(std::string& s, std::string_view what) {
  size_t at = s.find(what);
  if (at != std::string::npos) s.erase(at, what.size());
}

}  // namespace

std::string UrlToDosPath(std::string_view URL) {
  std::string s;
  s.reserve(URL.size());
  size_t i = 0;
  while (i < URL.size()) {
    if (URL[i] != '%') {
      s += URL[i++];
      continue;
    }
    // For "a%4" the low digit lies past the end and becomes -1, so decoding stops and "%4" is
    // appended unchanged by the append after the loop.
    int hi = i + 1 < URL.size() ? HexValue(URL[i + 1]) : -1;
    int lo = i + 2 < URL.size() ? HexValue(URL[i + 2]) : -1;
    if (hi < 0 || lo < 0) break;  // the rest stays as written
    s += static_cast<char>(hi * 16 + lo);
    i += 3;
  }
  s.append(URL.substr(i));

  if (s.find('/') == std::string::npos) return s;
  s = plat::LowerCase(s);
  if (s.find("file:///") != std::string::npos)
    RemoveFirst(s, "file:///");
  else
    RemoveFirst(s, "file://");
  for (char& c : s) {
    if (c == '|') c = ':';
    else if (c == '/') c = '\\';
  }
  return s;
}

std::string UrlToServerPath(std::string_view URL, std::string_view ServerRoot) {
  std::string p = UrlToDosPath(URL);
  if (!p.empty() && p[0] == '\\') return std::string(ServerRoot) + p;
  return p;
}

std::string_view TrimBlanksView(std::string_view S) {
  size_t e = S.size();
  while (e > 0 && IsBlank(S[e - 1])) --e;
  size_t b = 0;
  while (b < e && IsBlank(S[b])) ++b;
  return S.substr(b, e - b);
}

std::string TrimBlanks(std::string_view S) { return std::string(TrimBlanksView(S)); }

}  // namespace hv
