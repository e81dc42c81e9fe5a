/*
 * Checks every quoted #include against the layer picture: each file's layer is the longest layer
 * folder that holds it, and each quoted include is resolved to a path below src/ and given a layer
 * the same way. An include is allowed when it stays in the file's own layer or names a folder on
 * that layer's mayInclude list. Findings are collected in file order and then line order. Describe
 * turns each one into a one-line message.
 */
#include "LayerCheck.h"

#include <set>
#include <sstream>

namespace layering {
namespace {

// The character right after the prefix must be '/', so "controlsX/a.h" is not in "controls". The
// folder name on its own, being no longer than the folder, is not inside it either.
bool InFolder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// Returns null when no layer holds the path. Otherwise it returns the layer with the longest
// matching folder.
const Layer* LayerOf(std::string_view path, std::span<const Layer> layers) {
  const Layer* best = nullptr;
  for (const Layer& l : layers)
    if (InFolder(path, l.folder) && (!best || l.folder.size() > best->folder.size())) best = &l;
  return best;
}

// The path of a quoted include: below src/ as written, or, without a folder,
// beside the including file.
std::string Resolve(std::string_view file, std::string_view included) {
  // Any name that contains a slash is read as relative to src/, not to the including file. So
  // "platform/gfx/Dc.h" resolves the same from every folder. A bare name gets the includer's
  // folder: "Masks.h" from "htmlview/images/Masks.cpp" becomes "htmlview/images/Masks.h".
  if (included.find('/') != std::string_view::npos) return std::string(included);
  const size_t slash = file.rfind('/');
  // A file at the top of src/ has no folder to add.
  if (slash == std::string_view::npos) return std::string(included);
  return std::string(file.substr(0, slash + 1)) + std::string(included);
}

// The quoted name of an #include line, or empty.
std::string_view QuotedInclude(std::string_view line) {
  // Spaces or tabs may come before '#' and between '#' and "include". Only the double-quoted form
  // yields a name. Angle-bracket includes and an unclosed quote give empty, and the caller skips
  // them.
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || line.substr(i, 7) != "include") return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string_view::npos || line[i] != '"') return {};
  const size_t end = line.find('"', i + 1);
  if (end == std::string_view::npos) return {};
  return line.substr(i + 1, end - i - 1);
}

}  // namespace

std::vector<Violation> CheckLayering(std::span<const SourceFile> files, std::span<const Layer> layers) {
  // These views point into the paths of files, so they stay valid only for the length of this
  // call.
  std::set<std::string_view> known;
  for (const SourceFile& f : files) known.insert(f.path);

  std::vector<Violation> out;
  for (const SourceFile& f : files) {
    const Layer* own = LayerOf(f.path, layers);
    if (!own) {
      out.push_back({f.path, 0, "", "the file lies in no layer"});
      continue;
    }
    std::string_view text = f.text;
    int lineNo = 0;
    while (!text.empty()) {
      const size_t nl = text.find('\n');
      const std::string_view line = text.substr(0, nl);
      // A last line without '\n' is still checked. A trailing '\n' adds no empty extra line,
      // because the loop ends once text is empty.
      text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
      ++lineNo;
      const std::string_view included = QuotedInclude(line);
      if (included.empty()) continue;
      const std::string target = Resolve(f.path, included);
      const Layer* theirs = LayerOf(target, layers);
      // Includes within the file's own layer are always allowed.
      if (theirs == own) continue;
      if (!theirs) {
        // A target that lies in no layer is reported only when it is one of the scanned files. Any
        // other such target is ignored.
        if (known.contains(target))
          out.push_back({f.path, lineNo, std::string(included), "it lies in no layer"});
        continue;
      }
      bool allowed = false;
      for (std::string_view below : own->mayInclude) allowed = allowed || below == theirs->folder;
      if (!allowed)
        out.push_back({f.path, lineNo, std::string(included),
                       std::string(own->folder) + " may not include " + std::string(theirs->folder)});
    }
  }
  return out;
}

std::string Describe(const Violation& v) {
  std::ostringstream s;
  // The line goes out as 0 for an unplaced file, e.g. "src/newfolder/Thing.cpp:0: the file lies in
  // no layer".
  s << "src/" << v.file << ":" << v.line;
  if (!v.included.empty()) s << ": #include \"" << v.included << "\"";
  s << ": " << v.why;
  return s.str();
}

}  // namespace layering
