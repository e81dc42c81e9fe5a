#pragma once
// The 200 MB benchmark archive (50 files of 4 MB, half compressible text, half
// random data, traditional encryption as install.dat has it), made once in a
// temporary folder and kept there between runs, so that every benchmark that
// extracts it shares one copy.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace bench_archive {

namespace fs = std::filesystem;

inline const char* const kPassword = "Bench#4762";
constexpr int kFiles = 50;
constexpr std::size_t kFileSize = 4 * 1024 * 1024;

inline const fs::path& Root() {
  static const fs::path root = fs::temp_directory_path() / "kelvaro-bench-zip";
  return root;
}

inline void WriteData(const fs::path& path, bool text, unsigned seed) {
  std::mt19937 rng(seed);
  std::string data;
  data.reserve(kFileSize);
  static const char* const words[] = {"Kelvaro ", "Nebelturm ", "Karte ", "Stufe ", "Feuer\r\n",
                                      "Wasser ", "Stein ", "Spiel "};
  if (text) {
    while (data.size() < kFileSize) data += words[rng() % 8];
    data.resize(kFileSize);
  } else {
    data.resize(kFileSize);
    for (std::size_t i = 0; i + 4 <= kFileSize; i += 4) {
      const std::uint32_t v = rng();
      std::memcpy(&data[i], &v, 4);
    }
  }
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Makes the archive when it is not there yet and reads it once, so that every
// contestant starts from the page cache.
inline fs::path MakeArchive() {
  const fs::path zip = Root() / "bench.zip";
  if (!fs::exists(zip)) {
    const fs::path src = Root() / "src";
    fs::create_directories(src);
    std::string list;
    for (int i = 0; i < kFiles; ++i) {
      const fs::path f = src / ("daten" + std::to_string(i) + (i % 2 ? ".bin" : ".txt"));
      WriteData(f, i % 2 == 0, static_cast<unsigned>(i));
      list += " '" + f.string() + "'";
    }
    const std::string cmd =
        "zip -q -j -P '" + std::string(kPassword) + "' '" + (Root() / "part.zip").string() + "'" + list;
    if (std::system(cmd.c_str()) != 0) std::abort();
    fs::rename(Root() / "part.zip", zip);
    fs::remove_all(src);
  }
  if (std::system(("cat '" + zip.string() + "' > /dev/null").c_str()) != 0) std::abort();
  return zip;
}

// 10 000 files of 1 KB in 50 folders, same cipher: the cost per file.
constexpr int kSmallFolders = 50;
constexpr int kSmallFilesPerFolder = 200;
constexpr int kSmallFiles = kSmallFolders * kSmallFilesPerFolder;
constexpr std::size_t kSmallFileSize = 1024;

inline fs::path MakeSmallArchive() {
  const fs::path zip = Root() / "small.zip";
  if (!fs::exists(zip)) {
    const fs::path src = Root() / "small-src";
    fs::remove_all(src);
    std::mt19937 rng(4762);
    for (int d = 0; d < kSmallFolders; ++d) {
      const fs::path folder = src / ("ordner" + std::to_string(d));
      fs::create_directories(folder);
      for (int f = 0; f < kSmallFilesPerFolder; ++f) {
        std::string data(kSmallFileSize, ' ');
        for (char& c : data) c = char('a' + rng() % 26);
        std::ofstream(folder / ("datei" + std::to_string(f) + ".txt"), std::ios::binary)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
      }
    }
    const std::string cmd = "cd '" + src.string() + "' && zip -q -r -P '" + std::string(kPassword) + "' '" +
                            (Root() / "small-part.zip").string() + "' .";
    if (std::system(cmd.c_str()) != 0) std::abort();
    fs::rename(Root() / "small-part.zip", zip);
    fs::remove_all(src);
  }
  if (std::system(("cat '" + zip.string() + "' > /dev/null").c_str()) != 0) std::abort();
  return zip;
}

}  // namespace bench_archive
