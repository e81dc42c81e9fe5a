#pragma once
// Resources of the program: the files under resources/<TYPE>/<Name>.<ext>
// embedded at build time (cmake: kelvaro_embed_resources(<target>)), e.g.
// resources/WAVE/A_Click.wav, resources/BITMAP/1001.bmp, resources/CURSOR/1003.cur.
// Type and name are found without regard to case; a name made of digits is
// also found by its number ("#1001" names the number too).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

// A module handle (the program is HInstance; see Library.h for loaded ones).
using HMODULE = void*;
using HINSTANCE = HMODULE;
// The program's own module.
extern const HINSTANCE HInstance;

// One embedded resource; the bytes are the file's bytes.
struct ResourceEntry {
  const char* type;   // "WAVE"
  const char* name;   // "A_Click"
  const uint8_t* data;
  size_t size;
};

// Called by the generated table of a program at start-up; tables add up.
void RegisterResourceTable(const ResourceEntry* entries, size_t count);
// Drop the tables registered from outside the build (tests).
void UnregisterResourceTable(const ResourceEntry* entries);

// A found resource, or nullptr. Standard type numbers (RT_BITMAP = 2 ...) are
// the type names BITMAP, CURSOR, ICON, RCDATA ... The module is ignored but for
// modules other than the program, which have no resources.
const ResourceEntry* FindResource(HMODULE module, std::string_view name, std::string_view type);
const ResourceEntry* FindResource(HMODULE module, int id, std::string_view type);
const ResourceEntry* FindResource(std::string_view name, std::string_view type);
const ResourceEntry* FindResource(int id, std::string_view type);

}  // namespace plat
