#pragma once
// Checks that the sources include only what their layer may use: each file
// belongs to the layer whose folder holds it (the longest folder that
// matches), and each of its #include "..." lines must name its own layer or
// one the layer lists below it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct Layer {
  std::string_view folder;  // below src/, without a trailing slash
  std::vector<std::string_view> mayInclude;
};

struct SourceFile {
  std::string path;  // below src/, with forward slashes
  std::string text;
};

struct Violation {
  std::string file;
  int line = 0;
  std::string included;
  std::string why;
};

// Every include that breaks the layers, in file order; a file outside every
// layer is one violation (line 0), so that a new folder has to be placed.
// Includes whose path falls in no layer and names no known file (generated or
// outside headers) are not the checker's matter.
std::vector<Violation> CheckLayering(std::span<const SourceFile> files, std::span<const Layer> layers);

std::string Describe(const Violation& v);

}  // namespace layering
