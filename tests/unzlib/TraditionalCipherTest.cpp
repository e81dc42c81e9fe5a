// The library decrypts the original password cipher itself. Every entry of
// archives from three independent writers must come out byte for byte as
// libzip's own decryption gives it, and a wrong password must fail both.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "unzlib/ArchiveSource.h"
#include "unzlib/DecryptAhead.h"
#include "unzlib/EntryHeaders.h"
#include "unzlib/TraditionalEntry.h"
#include "unzlib/UnzHarness.h"

namespace ztest {
namespace {

const char* const kRight = "Kel#v4ro pass";

// A writer of its own in Python: stored and deflated entries, the check byte
// from the CRC, and one entry streamed with a data descriptor, whose check
// byte comes from the time instead.
const char* const kPythonWriter = R"PY(
import os, struct, sys, zlib
def step(k, b): return zlib.crc32(bytes([b]), k ^ 0xffffffff) ^ 0xffffffff
class Keys:
    def __init__(s, pw):
        s.k = [0x12345678, 0x23456789, 0x34567890]
        for c in pw.encode(): s.update(c)
    def update(s, p):
        s.k[0] = step(s.k[0], p)
        s.k[1] = ((s.k[1] + (s.k[0] & 0xff)) * 134775813 + 1) & 0xffffffff
        s.k[2] = step(s.k[2], s.k[1] >> 24)
    def enc(s, data):
        out = bytearray()
        for p in data:
            t = (s.k[2] & 0xffff) | 2
            out.append(p ^ (((t * (t ^ 1)) >> 8) & 0xff))
            s.update(p)
        return bytes(out)
pw, out = sys.argv[1], sys.argv[2]
dtime, ddate = (13 << 11) | (45 << 5) | 10, ((2020 - 1980) << 9) | (5 << 5) | 17
entries, blob = [], bytearray()
for name, method, streamed in [("klein.txt", 0, False), ("text.dat", 8, False), ("zufall.bin", 8, False),
                               ("leer.txt", 0, False), ("strom.txt", 8, True)]:
    data = open(name, "rb").read()
    crc = zlib.crc32(data)
    body = data
    if method == 8:
        c = zlib.compressobj(6, zlib.DEFLATED, -15)
        body = c.compress(data) + c.flush()
    check = (dtime >> 8) if streamed else (crc >> 24)
    enc = Keys(pw).enc(os.urandom(11) + bytes([check]) + body)
    flags = 1 | (8 if streamed else 0)
    off = len(blob)
    hcrc, hc, hu = (0, 0, 0) if streamed else (crc, len(enc), len(data))
    blob += struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, flags, method, dtime, ddate, hcrc, hc, hu, len(name), 0)
    blob += name.encode() + enc
    if streamed: blob += struct.pack("<IIII", 0x08074b50, crc, len(enc), len(data))
    entries.append((name, method, flags, crc, len(enc), len(data), off))
cd = bytearray()
for name, method, flags, crc, csize, usize, off in entries:
    cd += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 20, 20, flags, method, dtime, ddate, crc, csize, usize,
                      len(name), 0, 0, 0, 0, 0, off) + name.encode()
blob += cd + struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, len(entries), len(entries), len(cd), len(blob), 0)
open(out, "wb").write(blob)
)PY";

struct Writer {
  const char* label;
  const char* command;  // run inside the source folder; %P the password, %O the archive
};

const Writer kWriters[] = {
    {"zip_deflated", "zip -q -P '%P' '%O' *"},
    {"zip_stored", "zip -q -0 -P '%P' '%O' *"},
    {"7z_deflated", "7z a -bd -tzip '-p%P' -mem=ZipCrypto -mm=Deflate '%O' * > /dev/null"},
    {"7z_stored", "7z a -bd -tzip '-p%P' -mem=ZipCrypto -mx=0 '%O' * > /dev/null"},
    {"python", "python3 ../writer.py '%P' '%O'"},
};

// An entry's bytes, or the failure, through one of the two readers.
struct Outcome {
  bool ok = false;
  std::string data;
  std::string error;
};

Outcome ThroughLibzip(zip_t* z, zip_uint64_t i, const std::string& password) {
  Outcome o;
  zip_file_t* f = zip_fopen_index_encrypted(z, i, 0, password.c_str());
  if (!f) {
    zip_error_clear(z);
    return o;
  }
  char buf[7000];
  zip_int64_t n;
  while ((n = zip_fread(f, buf, sizeof buf)) > 0) o.data.append(buf, std::size_t(n));
  o.ok = n == 0;
  zip_fclose(f);
  return o;
}

// The archive as the library opens it: libzip over the library's own reads
// of the file, with the headers' reader beside it for where the data lies.
struct Opened {
  zip_t* z = nullptr;
  unz::ArchiveSource* file = nullptr;
  unz::EntryHeaders headers;
  std::vector<unz::EntryData> data;  // of each entry
  explicit Opened(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) return;
    zip_source_t* source = unz::ArchiveSource::Create(fd, std::uint64_t(info.st_size), &file);
    zip_error_t error;
    zip_error_init(&error);
    z = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!z) {
      if (source) zip_source_free(source);
      return;
    }
    const zip_int64_t count = zip_get_num_entries(z, 0);
    std::string why;
    if (!headers.Open(*file, std::uint64_t(count), why)) return;
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t st;
      unz::EntryData d;
      std::string name;
      if (zip_stat_index(z, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 ||
          !headers.Check(std::uint64_t(i), st, why, d, name))
        return;
      data.push_back(d);
    }
  }
  ~Opened() {
    if (z) zip_discard(z);
  }
  bool ok() const { return z && data.size() == std::size_t(zip_get_num_entries(z, 0)); }
};

Outcome Inline(Opened& a, zip_uint64_t i, const zip_stat_t& st, const std::string& password) {
  Outcome o;
  unz::TraditionalEntry e;
  if (!e.Open(*a.file, a.data[i], st, password)) {
    o.error = e.ErrorText();
    return o;
  }
  // An odd buffer size, so chunks end inside deflate blocks and cipher runs.
  char buf[7000];
  std::int64_t n;
  while ((n = e.Read(buf, sizeof buf)) > 0) o.data.append(buf, std::size_t(n));
  o.ok = n == 0;
  if (!o.ok) o.error = e.ErrorText();
  return o;
}

TEST(TraditionalCipher, DecryptsAsLibzipDoesForEveryWriter) {
  for (const Writer& w : kWriters) {
    TempFolder dir;
    Shell("mkdir -p " + dir / "src");
    WriteFile(dir / "writer.py", kPythonWriter);
    WriteFile(dir / "src/klein.txt", TextBytes(100, 1));
    WriteFile(dir / "src/text.dat", TextBytes(300000, 3));
    WriteFile(dir / "src/zufall.bin", RandomBytes(70000, 2));
    WriteFile(dir / "src/leer.txt", "");
    WriteFile(dir / "src/strom.txt", TextBytes(50000, 5));
    std::string cmd = w.command;
    cmd.replace(cmd.find("%P"), 2, kRight);
    cmd.replace(cmd.find("%O"), 2, dir / "a.zip");
    ASSERT_TRUE(Shell("cd " + dir / "src" + " && " + cmd)) << cmd;

    Opened a(dir / "a.zip");
    ASSERT_TRUE(a.ok()) << w.label;
    zip_t* z = a.z;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    EXPECT_GE(count, 5) << w.label;
    int checked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t st;
      ASSERT_EQ(zip_stat_index(z, zip_uint64_t(i), 0, &st), 0);
      const std::string name = st.name;
      // Some writers leave an empty file unencrypted.
      if (st.size == 0 && st.encryption_method == ZIP_EM_NONE) continue;
      ASSERT_TRUE(unz::TraditionalEntry::Takes(st)) << w.label << " " << name;
      ++checked;
      const std::string original = ReadFile(dir / ("src/" + name));
      for (const std::string& password : {std::string(kRight), std::string("wrong"), std::string()}) {
        const Outcome theirs = ThroughLibzip(z, zip_uint64_t(i), password);
        const Outcome ours = Inline(a, zip_uint64_t(i), st, password);
        const std::string where = std::string(w.label) + " " + name + " with '" + password + "': " + ours.error;
        if (password == kRight) {
          EXPECT_TRUE(ours.ok) << where;
          EXPECT_TRUE(theirs.ok) << where;
          EXPECT_EQ(ours.data, original) << where;
          EXPECT_EQ(ours.data, theirs.data) << where;
        } else if (password.empty()) {
          // Refused outright; libzip tries the empty text as a key.
          EXPECT_FALSE(ours.ok) << where;
        } else if (st.size > 0) {
          // An empty entry has only its check byte against a wrong key, which
          // a wrong key passes one time in 256 (and the CRC of nothing fits):
          // chance either way, so only entries with data are compared.
          EXPECT_FALSE(ours.ok) << where;
          EXPECT_FALSE(theirs.ok) << where;
        }
      }
    }
    EXPECT_GE(checked, 4) << w.label;
  }
}

// Each entry read while the next ones are decrypted beside it, and then read
// from what was decrypted ahead, must come out as the file it was made from:
// entries longer and shorter than what is held ahead, stored and deflated,
// one planned but not read, and a wrong password.
TEST(TraditionalCipher, EntriesDecryptedAheadComeOutWhole) {
  TempFolder dir;
  Shell("mkdir -p " + dir / "src");
  const std::size_t big = unz::DecryptAhead::kCapacity + 300001;
  WriteFile(dir / "src/a_gross.bin", RandomBytes(big, 11));
  WriteFile(dir / "src/b_gross.bin", RandomBytes(big + 7, 12));
  WriteFile(dir / "src/c_text.txt", TextBytes(400000, 13));
  WriteFile(dir / "src/d_klein.txt", TextBytes(50, 14));
  WriteFile(dir / "src/e_gross.bin", RandomBytes(big - 1000, 15));
  WriteFile(dir / "src/f_leer.txt", "");
  WriteFile(dir / "src/g_text.txt", TextBytes(90000, 16));
  for (const char* options : {"-0", "-6"}) {
    Shell("rm -f " + dir / "a.zip");
    ASSERT_TRUE(Shell("cd " + dir / "src" + " && zip -q " + options + " -P '" + kRight + "' ../a.zip *"));
    Opened a(dir / "a.zip");
    ASSERT_TRUE(a.ok());
    const zip_int64_t count = zip_get_num_entries(a.z, 0);
    ASSERT_EQ(count, 7);
    for (int skipped = -1; skipped < int(count); ++skipped) {
      for (const std::string& password : {std::string(kRight), std::string("wrong")}) {
        unz::DecryptAhead ahead;
        zip_int64_t planned = 0;  // entries up to here are planned
        for (zip_int64_t i = 0; i < count; ++i) {
          zip_stat_t st;
          ASSERT_EQ(zip_stat_index(a.z, zip_uint64_t(i), 0, &st), 0);
          const std::string where = std::string(options) + " " + st.name + " skipping " + std::to_string(skipped) +
                                    " with '" + password + "'";
          if (i == skipped) continue;
          unz::TraditionalEntry e;
          const bool opened = e.Open(*a.file, a.data[std::size_t(i)], st, password, &ahead, std::uint64_t(i));
          // As many of the next entries as there is room for, the skipped one too.
          for (planned = std::max(planned, i + 1); planned < count && ahead.WantsMore(); ++planned)
            ahead.Plan(*a.file, std::uint64_t(planned), a.data[std::size_t(planned)], password);
          std::string data;
          char buf[7000];
          std::int64_t n = -1;
          while (opened && (n = e.Read(buf, sizeof buf)) > 0) data.append(buf, std::size_t(n));
          if (password == kRight) {
            ASSERT_TRUE(opened && n == 0) << where << ": " << e.ErrorText();
            EXPECT_EQ(data, ReadFile(dir / (std::string("src/") + st.name))) << where;
          } else if (st.size > 0) {
            EXPECT_FALSE(opened && n == 0) << where;
          }
        }
      }
    }
  }
}

// Flipping one byte of the encrypted data must be caught by the checksum or
// by the inflater, never hand out wrong bytes as a finished entry.
TEST(TraditionalCipher, DamagedDataIsNeverAcceptedAsTheEntry) {
  TempFolder dir;
  Shell("mkdir -p " + dir / "src");
  WriteFile(dir / "src/text.dat", TextBytes(20000, 7));
  ASSERT_TRUE(Shell("cd " + dir / "src" + " && zip -q -0 -P '" + kRight + "' ../a.zip text.dat"));
  const std::string good = ReadFile(dir / "a.zip");
  // The local header of 30 bytes, the name and the extra field, then the 12
  // cipher bytes: the first, a middle and the last data byte are flipped.
  auto word = [&](std::size_t at) { return std::size_t(std::uint8_t(good[at])) | std::size_t(std::uint8_t(good[at + 1])) << 8; };
  const std::size_t data = 30 + word(26) + word(28) + 12;
  for (std::size_t at : {data, data + 9999, data + 19999}) {
    std::string bad = good;
    bad[at] = char(bad[at] ^ 0x20);
    WriteFile(dir / "b.zip", bad);
    Opened a(dir / "b.zip");
    ASSERT_TRUE(a.ok());
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(a.z, 0, 0, &st), 0);
    EXPECT_FALSE(Inline(a, 0, st, kRight).ok) << at;
  }
}

}  // namespace
}  // namespace ztest
