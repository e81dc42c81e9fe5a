#pragma once
// The description files of the installed GIF test suite: [section] lines
// and "key = value" lines under them.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace hv::test {

using TConf = std::map<std::string, std::map<std::string, std::string>>;

inline TConf ReadConf(const std::filesystem::path& p) {
  TConf conf;
  std::ifstream in(p);
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const size_t eq = line.find(" = ");
    if (eq != std::string::npos) conf[section][line.substr(0, eq)] = line.substr(eq + 3);
  }
  return conf;
}

}  // namespace hv::test
