// Every HTML file that the installed packages ship under /usr/share/doc must
// tokenize and build into a document without a crash or a hang; a parse
// error is allowed only where the file really ends inside a comment or a
// declaration.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "htmlview/document/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/reader/HtmlReader.h"
#include "platform/ui/Strings.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kMaxFileSize = 16u << 20;
constexpr uintmax_t kMaxTotalSize = 96u << 20;

std::string ReadWhole(const fs::path& p) {
  if (p.extension() == ".gz") {
    std::string out;
    gzFile f = gzopen(p.c_str(), "rb");
    if (f == nullptr) return out;
    char buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0 && out.size() < kMaxFileSize) out.append(buf, n);
    gzclose(f);
    return out;
  }
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the raw text ends inside a "<!" construct: a comment closes at
// hyphens followed by optional blanks and line ends and ">", a declaration at
// the next ">". Character 26 ends the text.
bool EndsInsideConstruct(std::string_view s) {
  if (size_t eof = s.find('\x1A'); eof != std::string_view::npos) s = s.substr(0, eof);
  size_t i = 0;
  while ((i = s.find("<!", i)) != std::string_view::npos) {
    i += 2;
    if (s.substr(i, 2) == "--") {
      i += 2;
      for (;;) {
        size_t h = s.find("--", i);
        if (h == std::string_view::npos) return true;
        size_t j = h + 2;
        while (j < s.size() && s[j] == '-') ++j;
        while (j < s.size() && IsBlankOrLineEnd(s[j])) ++j;
        if (j >= s.size()) return true;
        i = j;
        if (s[j] == '>') break;
      }
    } else {
      i = s.find('>', i);
      if (i == std::string_view::npos) return true;
    }
  }
  return false;
}

TEST(DocHtmlFiles, OracleForOpenConstructs) {
  EXPECT_FALSE(EndsInsideConstruct("a<!-- x -- >b<!DOCTYPE x>"));
  EXPECT_TRUE(EndsInsideConstruct("a<!-- x -- y"));
  EXPECT_TRUE(EndsInsideConstruct("a<!DOCTYPE"));
  EXPECT_TRUE(EndsInsideConstruct("a<!-- x \x1A -->"));
  EXPECT_FALSE(EndsInsideConstruct("a\x1A<!-- x"));
}

TEST(DocHtmlFiles, TokenizeWithoutCrashOrHang) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(
           "/usr/share/doc", fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (p.filename().string().find(".htm") == std::string::npos) continue;
    if (!it->is_regular_file(ec) || it->file_size(ec) > kMaxFileSize) continue;
    files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) GTEST_SKIP() << "no HTML files under /usr/share/doc";

  uintmax_t total = 0;
  int tokenized = 0, openConstructs = 0;
  THtmlReader r;
  for (const fs::path& p : files) {
    std::string text = ReadWhole(p);
    if (total + text.size() > kMaxTotalSize) break;
    total += text.size();
    bool parseError = false;
    size_t symbols = 0;
    try {
      r.Reset();
      r.SetSourceBuffer(text.data(), static_cast<int32_t>(text.size()));
      r.NextChar();
      // Every symbol but the end consumes at least one character.
      for (; symbols <= text.size() + 1; ++symbols) {
        r.NextSymbol();
        if (r.Symbol == symEndOfInput) break;
        if (r.Symbol == symTEXTAREA || r.Symbol == symSCRIPT) {
          const THtmlSymbol close = r.Symbol == symTEXTAREA ? symEndTEXTAREA : symEndSCRIPT;
          do {
            if (close == symEndTEXTAREA) r.NextTextAreaSymbol();
            else r.NextScriptSymbol();
          } while (r.Symbol != close && r.Symbol != symEndOfInput && ++symbols <= text.size());
        }
        ASSERT_LE(r.Token().size(), size_t(THtmlReader::kMaxToken));
      }
    } catch (const EParseError&) {
      parseError = true;
    }
    ASSERT_LE(symbols, text.size() + 1) << p << ": no progress";
    // With SCRIPT content read raw, comment removal still runs, so the
    // oracle applies to the whole file.
    EXPECT_EQ(parseError, EndsInsideConstruct(text)) << p;
    openConstructs += parseError;
    // The same file built into a document: the open construct is the only
    // error that may come out of it.
    bool buildError = false;
    {
      TSectionList doc(nullptr);
      plat::TStringList anchors;
      TParsedHead head;
      try {
        ParseHtmlBuffer(doc, anchors, text.data(), static_cast<int32_t>(text.size()), nullptr,
                        nullptr, nullptr, head);
      } catch (const EParseError&) {
        buildError = true;
      }
      EXPECT_GE(doc.Count(), 1) << p;
    }
    EXPECT_EQ(buildError, parseError) << p;
    ++tokenized;
  }
  RecordProperty("files", tokenized);
  RecordProperty("open_constructs", openConstructs);
  EXPECT_GT(tokenized, 0);
}

}  // namespace
}  // namespace hv
