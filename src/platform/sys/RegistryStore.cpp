/*
 * Keeps the registry's store file as a list of text lines and sorts each line into a section
 * header, a value line, a blank or comment line, or a damaged line. Edits change, insert or remove
 * single lines and then call Classify again, so the key, name and data of each line always match
 * its current text, and lines that cannot be read pass through to Save untouched. Load reads the
 * file with type and size checks and splits it on newlines, remembering whether the last line
 * ended in one. Save joins the lines back and replaces the file. Keys are compared upper-cased and
 * value names with AnsiSameText.
 */
#include "platform/sys/RegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/PathState.h"

namespace plat::detail {
namespace {

// Sections are matched by this upper-cased form, so "[Software\Foo]" and "[SOFTWARE\FOO]" are the
// same key.
std::string KeyOf(std::string_view key) { return AnsiUpperCase(key); }

// The quoted text at s[pos] ("..."), raw (escapes kept); npos when unterminated.
size_t QuotedEnd(std::string_view s, size_t pos) {
  if (pos >= s.size() || s[pos] != '"') return std::string_view::npos;
  // A backslash skips the character after it, so an escaped quote does not end the text: for
  // "a\"b" at pos 0 the result is 5.
  for (size_t i = pos + 1; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s[i] == '"') return i;
  }
  return std::string_view::npos;
}

// Returns -1 for anything that is not a hex digit, which callers use to reject the whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The inside of a quoted text: escapes resolved, UTF-8 turned into Windows-1252.
std::optional<std::string> Unquote(std::string_view inner) {
  // Raw bytes are collected between escapes and converted as one run, because one UTF-8 character
  // spans several bytes.
  std::string utf8;
  std::string out;
  // Fails when the pending run does not convert to Windows-1252; the whole text is then refused.
  auto flush = [&]() -> bool {
    if (utf8.empty()) return true;
    auto a = Utf8ToCp1252(utf8);
    if (!a) return false;
    out += *a;
    utf8.clear();
    return true;
  };
  for (size_t i = 0; i < inner.size(); ++i) {
    char c = inner[i];
    if (c != '\\') {
      // Raw control characters are refused inside quotes; they must be written as \xNN.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      utf8 += c;
      continue;
    }
    // Pending text is converted before the escape's byte is added, so the output keeps the written
    // order.
    if (!flush()) return std::nullopt;
    if (++i >= inner.size()) return std::nullopt;
    char e = inner[i];
    if (e == '\\' || e == '"') {
      out += e;
    } else if (e == 'x' && i + 2 < inner.size() && HexDigit(inner[i + 1]) >= 0 && HexDigit(inner[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(inner[i + 1]) * 16 + HexDigit(inner[i + 2]));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  if (!flush()) return std::nullopt;
  return out;
}

// The inverse of Unquote: backslash and quote are escaped, and printable bytes are converted to
// UTF-8 one at a time. Control bytes, DEL and bytes without a UTF-8 form become \xNN in upper-case
// hex, so byte 0x01 is written "\x01".
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
      continue;
    }
    std::string one(1, c);
    auto u = b >= 0x20 && b != 0x7F ? Cp1252ToUtf8(one) : std::nullopt;
    if (u) {
      out += *u;
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    }
  }
  return out + "\"";
}

}  // namespace

// Runs in one pass, tracking the current section so each value line knows its owning key; damaged_
// counts the lines that fit no shape.
void RegistryStore::Classify() {
  damaged_ = 0;
  std::string section;
  for (Line& l : lines_) {
    std::string_view t = l.text;
    // A CR from a CRLF file is ignored for classifying but stays in text, so Save writes it back.
    if (!t.empty() && t.back() == '\r') t.remove_suffix(1);
    std::string trimmed = Trim(t);
    l.kind = Line::Other;
    l.key.clear();
    l.name.clear();
    l.data.clear();
    bool binary = false;
    // Any control byte other than tab marks the line binary, which makes it damaged even when it
    // looks like a comment or a header.
    for (char c : t)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') binary = true;
    if (!binary && (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')) continue;
    if (!binary && trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      std::string inner = trimmed.substr(1, trimmed.size() - 2);
      // The section name must convert from UTF-8 and be non-empty; "[]" falls through to damaged.
      auto ansi = Utf8ToCp1252(inner);
      if (ansi && !ansi->empty()) {
        l.kind = Line::Section;
        section = KeyOf(*ansi);
        l.key = section;
        continue;
      }
    }
    // Value lines count only below a readable section; before any section they are damaged.
    if (!binary && !section.empty() && trimmed.size() >= 3 && trimmed[0] == '"') {
      size_t end = QuotedEnd(trimmed, 0);
      // The '=' must follow the closing quote directly: "a"= "x" is a value line, but "a" = "x" is
      // damaged.
      if (end != std::string::npos && end + 1 < trimmed.size() && trimmed[end + 1] == '=') {
        auto name = Unquote(std::string_view(trimmed).substr(1, end - 1));
        std::string data = trimmed.substr(end + 2);
        // The data is kept encoded; here it is only checked to decode as a string or a dword.
        if (name && (DecodeString(data) || DecodeDword(data))) {
          l.kind = Line::Value;
          l.key = section;
          l.name = *name;
          l.data = data;
          continue;
        }
      }
    }
    l.kind = Line::Damaged;
    ++damaged_;
    // A broken key line: the values after it belong to no key that can be named.
    if (!trimmed.empty() && trimmed[0] == '[') section.clear();
  }
}

// State is reset first, so after any failure the object holds an empty store.
bool RegistryStore::Load(const std::string& hostFile) {
  lines_.clear();
  damaged_ = 0;
  endsWithNewline_ = true;
  // Non-blocking so that a FIFO at the store's path cannot stall the open.
  int fd = ::open(hostFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // A missing file is a successful load of an empty store; any other open error fails.
  if (fd < 0) return errno == ENOENT;
  // Only a plain file of sane size is a store; a device or an endless file
  // would be read until memory runs out.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > off_t(kMaxBytes)) {
    ::close(fd);
    return false;
  }
  std::string content;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // The size is checked again while reading, because the file can grow after fstat.
    if (n < 0 || content.size() + size_t(n) > kMaxBytes) {  // failed, or grew while read
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    content.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // Splits on '\n' only. A last piece without a newline clears endsWithNewline_, so Save
  // reproduces it; empty content gives no lines.
  size_t start = 0;
  while (start < content.size()) {
    size_t nl = content.find('\n', start);
    if (nl == std::string::npos) {
      lines_.push_back(Line(content.substr(start)));
      endsWithNewline_ = false;
      break;
    }
    lines_.push_back(Line(content.substr(start, nl - start)));
    start = nl + 1;
  }
  Classify();
  return true;
}

int RegistryStore::Save(const std::string& hostFile) const {
  std::string content;
  for (size_t i = 0; i < lines_.size(); ++i) {
    content += lines_[i].text;
    // Every line but the last gets a newline, and the last gets one only when endsWithNewline_ is
    // set: lines "a" and "b" without it give "a\nb".
    if (i + 1 < lines_.size() || endsWithNewline_) content += '\n';
  }
  // The folder of the store is made on the first write.
  std::string dir = hostFile.substr(0, hostFile.rfind('/'));
  // Tries each prefix ending at a '/' or at the end, so "/h/u/s" makes "/h", "/h/u", "/h/u/s";
  // folders that already exist are accepted.
  for (size_t p = 1; p <= dir.size(); ++p) {
    if (p == dir.size() || dir[p] == '/') {
      std::string part = dir.substr(0, p);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return ErrorFromErrno(errno);
    }
  }
  // A store the user linked elsewhere (a synced folder, say) stays linked.
  return ReplaceHostFile(hostFile, content.data(), content.size(), /*keepLink=*/true);
}

std::optional<size_t> RegistryStore::SectionLine(std::string_view key) const {
  std::string k = KeyOf(key);
  // The first header with this key wins.
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Section && lines_[i].key == k) return i;
  return std::nullopt;
}

std::optional<size_t> RegistryStore::ValueLine(std::string_view key, std::string_view name) const {
  std::string k = KeyOf(key);
  // The first value line in the file wins; the key is compared upper-cased and the name with
  // AnsiSameText.
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Value && lines_[i].key == k && AnsiSameText(lines_[i].name, name)) return i;
  return std::nullopt;
}

bool RegistryStore::KeyExists(std::string_view key) const {
  std::string k = KeyOf(key);
  for (const Line& l : lines_) {
    if (l.kind != Line::Section) continue;
    // A subkey's header alone also makes the key exist: [A\B] makes KeyExists("a") true.
    if (l.key == k || (l.key.size() > k.size() && l.key.compare(0, k.size(), k) == 0 && l.key[k.size()] == '\\'))
      return true;
  }
  return false;
}

bool RegistryStore::CreateKey(std::string_view key) {
  if (SectionLine(key)) return false;
  auto ansi = Cp1252ToUtf8(key);
  Line l;
  // The header keeps the caller's case, in UTF-8; raw bytes are used when the key does not
  // convert.
  l.text = "[" + (ansi ? *ansi : std::string(key)) + "]";
  // A file that did not end in a newline gets one, so the old last line is not joined to the new
  // header.
  if (!endsWithNewline_) endsWithNewline_ = true;
  // A blank line separates the new section from non-blank content before it.
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line(""));
  lines_.push_back(l);
  Classify();
  return true;
}

bool RegistryStore::DeleteKey(std::string_view key) {
  std::string k = KeyOf(key);
  bool changed = false;
  bool inside = false;
  std::vector<Line> kept;
  for (const Line& l : lines_) {
    // inside is set again at each header and covers the key and all its subkeys, together with
    // their value, blank and comment lines.
    if (l.kind == Line::Section)
      inside = l.key == k || (l.key.size() > k.size() && l.key.compare(0, k.size(), k) == 0 && l.key[k.size()] == '\\');
    // Unreadable lines are kept even inside a deleted key: nothing is lost.
    if (inside && l.kind != Line::Damaged) {
      changed = true;
      continue;
    }
    kept.push_back(l);
  }
  lines_ = std::move(kept);
  Classify();
  // True only when some line was removed.
  return changed;
}

std::optional<std::string> RegistryStore::Value(std::string_view key, std::string_view name) const {
  auto i = ValueLine(key, name);
  if (!i) return std::nullopt;
  // The encoded text, for DecodeString or DecodeDword.
  return lines_[*i].data;
}

void RegistryStore::SetValue(std::string_view key, std::string_view name, const std::string& encoded) {
  // encoded should come from EncodeString or EncodeDword; text that does not decode is classified
  // as a damaged line.
  std::string text = Quote(name) + "=" + encoded;
  if (auto i = ValueLine(key, name)) {
    // An existing value is rewritten in place, keeping its position.
    lines_[*i].text = text;
    Classify();
    return;
  }
  // Adds the section when missing, so SectionLine below finds it.
  CreateKey(key);
  size_t at = *SectionLine(key) + 1;
  // After the section's last value line.
  std::string k = KeyOf(key);
  // The scan stops at the next header: with a header at 4, values at 5 and 6 and a blank at 7, the
  // new line goes in at 7, ahead of the blank.
  for (size_t i = at; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
    if (lines_[i].kind == Line::Value && lines_[i].key == k) at = i + 1;
  lines_.insert(lines_.begin() + static_cast<long>(at), Line(text));
  // The new line is now last in a file that had no final newline; it gets one.
  if (!endsWithNewline_ && at == lines_.size() - 1) endsWithNewline_ = true;
  Classify();
}

bool RegistryStore::DeleteValue(std::string_view key, std::string_view name) {
  auto i = ValueLine(key, name);
  if (!i) return false;
  // Only the first matching line is removed.
  lines_.erase(lines_.begin() + static_cast<long>(*i));
  Classify();
  return true;
}

std::vector<std::string> RegistryStore::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  std::string k = KeyOf(key);
  for (const Line& l : lines_)
    if (l.kind == Line::Value && l.key == k) names.push_back(l.name);
  return names;
}

// Lists direct children only, by the part after "key\" up to the next backslash, without
// case-insensitive duplicates: [A\B\C] alone gives "B" for "A".
std::vector<std::string> RegistryStore::SubKeys(std::string_view key) const {
  std::vector<std::string> names;
  std::string k = KeyOf(key) + "\\";
  for (const Line& l : lines_) {
    if (l.kind != Line::Section || l.key.size() <= k.size() || l.key.compare(0, k.size(), k) != 0) continue;
    // The name as written: take it from the line itself.
    std::string inner = Trim(l.text);
    auto ansi = Utf8ToCp1252(inner.substr(1, inner.size() - 2));
    if (!ansi) continue;
    std::string child = ansi->substr(k.size());
    child = child.substr(0, child.find('\\'));
    bool seen = false;
    for (const auto& n : names) seen = seen || AnsiSameText(n, child);
    if (!seen) names.push_back(child);
  }
  return names;
}

std::string RegistryStore::EncodeString(std::string_view value) { return Quote(value); }

std::string RegistryStore::EncodeDword(uint32_t value) {
  char buf[32];
  // Eight zero-padded lower-case hex digits: 255 becomes "dword:000000ff".
  std::snprintf(buf, sizeof buf, "dword:%08x", value);
  return buf;
}

std::optional<std::string> RegistryStore::DecodeString(std::string_view encoded) {
  std::string t = Trim(encoded);
  size_t end = QuotedEnd(t, 0);
  // The whole trimmed text must be one quoted string; anything after the closing quote refuses it.
  if (end == std::string::npos || end != t.size() - 1) return std::nullopt;
  return Unquote(std::string_view(t).substr(1, end - 1));
}

std::optional<uint32_t> RegistryStore::DecodeDword(std::string_view encoded) {
  std::string t = Trim(encoded);
  // Exactly "dword:" and eight hex digits, 14 characters; the digits may be either case, so the
  // value always fits 32 bits.
  if (t.size() != 14 || t.compare(0, 6, "dword:") != 0) return std::nullopt;
  uint32_t v = 0;
  for (size_t i = 6; i < t.size(); ++i) {
    int d = HexDigit(t[i]);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return v;
}

}  // namespace plat::detail
