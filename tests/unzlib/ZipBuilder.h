// Builds small ZIP archives byte by byte for tests: stored entries with any
// name and any method number, with the offsets of every part known, so that
// a test can damage exactly the field it means to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace ztest {

struct ZipBuildEntry {
  std::string name;
  std::string data;
  std::uint16_t method = 0;  // stored; another number only labels the data
  std::uint16_t flags = 0;
};

struct ZipBuilt {
  std::string bytes;
  std::vector<std::size_t> localOffsets;  // of each local header
  std::vector<std::size_t> dataOffsets;   // of each entry's data
  std::vector<std::size_t> centralOffsets;
  std::size_t centralStart = 0;
  std::size_t endRecord = 0;
};

inline void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void Put64(std::string& s, std::uint64_t v) {
  Put32(s, static_cast<std::uint32_t>(v));
  Put32(s, static_cast<std::uint32_t>(v >> 32));
}
inline void Patch16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Patch32(std::string& s, std::size_t at, std::uint32_t v) {
  Patch16(s, at, v & 0xFFFF);
  Patch16(s, at + 2, v >> 16);
}

// `prefix` comes before the first local header (a self-extractor's stub).
inline ZipBuilt BuildZip(const std::vector<ZipBuildEntry>& entries, const std::string& prefix = {},
                         bool withCentral = true) {
  ZipBuilt z;
  z.bytes = prefix;
  const std::uint16_t time = (12 << 11) | (30 << 5), date = ((2020 - 1980) << 9) | (5 << 5) | 17;
  std::vector<std::uint32_t> crcs;
  for (const ZipBuildEntry& e : entries) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    crcs.push_back(crc);
    z.localOffsets.push_back(z.bytes.size());
    Put32(z.bytes, 0x04034B50);
    Put16(z.bytes, 20);
    Put16(z.bytes, e.flags);
    Put16(z.bytes, e.method);
    Put16(z.bytes, time);
    Put16(z.bytes, date);
    Put32(z.bytes, crc);
    Put32(z.bytes, static_cast<std::uint32_t>(e.data.size()));
    Put32(z.bytes, static_cast<std::uint32_t>(e.data.size()));
    Put16(z.bytes, static_cast<std::uint32_t>(e.name.size()));
    Put16(z.bytes, 0);
    z.bytes += e.name;
    z.dataOffsets.push_back(z.bytes.size());
    z.bytes += e.data;
  }
  if (!withCentral) return z;
  z.centralStart = z.bytes.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipBuildEntry& e = entries[i];
    z.centralOffsets.push_back(z.bytes.size());
    Put32(z.bytes, 0x02014B50);
    Put16(z.bytes, 20);
    Put16(z.bytes, 20);
    Put16(z.bytes, e.flags);
    Put16(z.bytes, e.method);
    Put16(z.bytes, time);
    Put16(z.bytes, date);
    Put32(z.bytes, crcs[i]);
    Put32(z.bytes, static_cast<std::uint32_t>(e.data.size()));
    Put32(z.bytes, static_cast<std::uint32_t>(e.data.size()));
    Put16(z.bytes, static_cast<std::uint32_t>(e.name.size()));
    Put16(z.bytes, 0);  // extra
    Put16(z.bytes, 0);  // comment
    Put16(z.bytes, 0);  // disk
    Put16(z.bytes, 0);  // internal attributes
    Put32(z.bytes, 0);  // external attributes
    Put32(z.bytes, static_cast<std::uint32_t>(z.localOffsets[i]));
    z.bytes += e.name;
  }
  const std::size_t centralSize = z.bytes.size() - z.centralStart;
  z.endRecord = z.bytes.size();
  Put32(z.bytes, 0x06054B50);
  Put16(z.bytes, 0);
  Put16(z.bytes, 0);
  Put16(z.bytes, static_cast<std::uint32_t>(entries.size()));
  Put16(z.bytes, static_cast<std::uint32_t>(entries.size()));
  Put32(z.bytes, static_cast<std::uint32_t>(centralSize));
  Put32(z.bytes, static_cast<std::uint32_t>(z.centralStart));
  Put16(z.bytes, 0);
  return z;
}

}  // namespace ztest
