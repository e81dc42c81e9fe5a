/*
 * Keeps a process-wide list of embedded resource tables behind a mutex and searches them for a
 * resource by type and name, in the order the tables were registered. Both sides are normalised
 * before comparing: a "#n" type with a standard number becomes its name, other types are
 * upper-cased, numeric names lose a leading '#' and leading zeros, and other names are
 * upper-cased. Only null and HInstance name a module with resources.
 */
#include "platform/sys/Resources.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/Ansi.h"

namespace plat {
namespace {

// A distinct address that names the program's own module.
const char kProgramModule = 0;

// The entries are not owned; they must stay valid until the table is unregistered.
struct Table {
  const ResourceEntry* entries;
  size_t count;
};

struct Registry {
  std::mutex mutex;
  std::vector<Table> tables;
};

// A function-local static, so tables registered during start-up find the list already built.
Registry& Tables() {
  static Registry r;
  return r;
}

// Standard resource type numbers and their names.
std::string TypeName(std::string_view type) {
  std::string t = UpperCase(type);
  if (!t.empty() && t[0] == '#') {
    // Indexed by the standard number; gaps are null, so "#2" becomes "BITMAP" but "#13" stays
    // "#13".
    static const char* const kNames[] = {nullptr, "CURSOR", "BITMAP", "ICON", "MENU", "DIALOG", "STRING",
                                         "FONTDIR", "FONT", "ACCELERATOR", "RCDATA", "MESSAGETABLE",
                                         "GROUP_CURSOR", nullptr, "GROUP_ICON"};
    // atoi stops at the first non-digit, so "#2x" is also treated as 2.
    int n = std::atoi(t.c_str() + 1);
    if (n > 0 && n < static_cast<int>(std::size(kNames)) && kNames[n]) return kNames[n];
  }
  return t;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "#1001" and "1001" both name the number 1001.
std::string NameKey(std::string_view name) {
  if (name.size() > 1 && name[0] == '#' && AllDigits(name.substr(1))) name.remove_prefix(1);
  if (AllDigits(name)) {
    size_t k = 0;
    while (k + 1 < name.size() && name[k] == '0') ++k;
    return std::string(name.substr(k));
  }
  return AnsiUpperCase(name);
}

bool ProgramModule(HMODULE module) { return module == nullptr || module == HInstance; }

}  // namespace

const HINSTANCE HInstance = const_cast<char*>(&kProgramModule);

void RegisterResourceTable(const ResourceEntry* entries, size_t count) {
  Registry& r = Tables();
  std::lock_guard lock(r.mutex);
  r.tables.push_back({entries, count});
}

void UnregisterResourceTable(const ResourceEntry* entries) {
  Registry& r = Tables();
  std::lock_guard lock(r.mutex);
  r.tables.erase(std::remove_if(r.tables.begin(), r.tables.end(), [&](const Table& t) { return t.entries == entries; }),
                 r.tables.end());
}

const ResourceEntry* FindResource(HMODULE module, std::string_view name, std::string_view type) {
  if (!ProgramModule(module)) return nullptr;
  std::string key = NameKey(name);
  std::string typeKey = TypeName(type);
  Registry& r = Tables();
  std::lock_guard lock(r.mutex);
  for (const Table& t : r.tables)
    for (size_t i = 0; i < t.count; ++i)
      if (TypeName(t.entries[i].type) == typeKey && NameKey(t.entries[i].name) == key) return &t.entries[i];
  return nullptr;
}

const ResourceEntry* FindResource(HMODULE module, int id, std::string_view type) {
  // Negative ids never match.
  if (id < 0) return nullptr;
  return FindResource(module, std::to_string(id), type);
}

const ResourceEntry* FindResource(std::string_view name, std::string_view type) { return FindResource(nullptr, name, type); }

const ResourceEntry* FindResource(int id, std::string_view type) { return FindResource(nullptr, id, type); }

}  // namespace plat
