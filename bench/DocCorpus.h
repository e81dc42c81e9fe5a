#pragma once
// A long document made of the HTML files the installed packages ship under
// /usr/share/doc, read one after the other: real pages of every style, as
// the benchmarks of the reader, the parser and the view use them.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

// Removes the tags that end a document ("</BODY>", "</HTML>"), so that the
// files read one after the other make one long document.
inline void DropDocumentEnds(std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    if (Text[i] == '<' && i + 2 < Text.size() && Text[i + 1] == '/') {
      std::string name;
      for (size_t j = i + 2; j < Text.size() && j < i + 8 && std::isalpha(static_cast<unsigned char>(Text[j])); ++j)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(Text[j])));
      const size_t close = Text.find('>', i);
      if ((name == "BODY" || name == "HTML") && close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    out += Text[i++];
  }
  Text.swap(out);
}

// The uncompressed HTML files of the installed packages, in path order and
// without their document ends, until Size bytes are reached.
inline std::string ConcatenatedDocs(size_t Size) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator("/usr/share/doc", fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string ext = it->path().extension().string();
    if (it->is_regular_file(ec) && (ext == ".html" || ext == ".htm")) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::string doc;
  for (const fs::path& f : files) {
    if (doc.size() >= Size) break;
    std::ifstream in(f, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    DropDocumentEnds(text);
    doc += text;
    doc += "\r\n";
  }
  if (doc.size() > Size) doc.resize(Size);
  return doc;
}

}  // namespace bench
