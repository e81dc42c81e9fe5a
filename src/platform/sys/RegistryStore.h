#pragma once
// Internal: the registry's store file as lines, edited in place so that lines
// it cannot read survive every write unchanged.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

class RegistryStore {
 public:
  // The largest store read; the file holds a few keys, so anything bigger
  // is not one of ours.
  static constexpr size_t kMaxBytes = size_t(4) << 20;

  // Read the file (a missing file is an empty store). False when the file
  // exists but cannot be read, is no regular file or is larger than
  // kMaxBytes; such a store must not be written.
  bool Load(const std::string& hostFile);
  // Replace the file with the lines, all or nothing. 0 or an error number.
  int Save(const std::string& hostFile) const;

  bool KeyExists(std::string_view key) const;
  // Add the key's section when missing; true when something changed.
  bool CreateKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  std::optional<std::string> Value(std::string_view key, std::string_view name) const;
  void SetValue(std::string_view key, std::string_view name, const std::string& encoded);
  bool DeleteValue(std::string_view key, std::string_view name);
  std::vector<std::string> ValueNames(std::string_view key) const;
  std::vector<std::string> SubKeys(std::string_view key) const;
  // Lines that are neither blank, comment, section nor value.
  size_t DamagedLines() const { return damaged_; }

  // Value texts as the file holds them ("..." strings, dword:XXXXXXXX).
  static std::string EncodeString(std::string_view value);
  static std::string EncodeDword(uint32_t value);
  static std::optional<std::string> DecodeString(std::string_view encoded);
  static std::optional<uint32_t> DecodeDword(std::string_view encoded);

 private:
  struct Line {
    Line() = default;
    explicit Line(std::string t) : text(std::move(t)) {}
    std::string text;
    enum Kind { Other, Section, Value, Damaged } kind = Other;
    std::string key;   // upper-cased section path (Section) or owning section (Value)
    std::string name;  // the value's name as written (Value)
    std::string data;  // the encoded value (Value)
  };
  void Classify();
  std::optional<size_t> SectionLine(std::string_view key) const;
  std::optional<size_t> ValueLine(std::string_view key, std::string_view name) const;

  std::vector<Line> lines_;
  size_t damaged_ = 0;
  bool endsWithNewline_ = true;
};

}  // namespace plat::detail
