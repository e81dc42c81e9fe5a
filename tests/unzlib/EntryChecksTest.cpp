// The checks every entry passes before its file is put in place: AES entries
// of the scheme's second variant by their authentication code and password
// verifier, every entry by its declared size.
#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

#include "unzlib/AesAuth.h"
#include "unzlib/UnzHarness.h"
#include "unzlib/ZipBuilder.h"

namespace ztest {
namespace {

// Two lower-case hex digits per byte, high nibble first: 0xA5 gives "a5".
std::string Hex(const std::uint8_t* p, std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Checks SHA-1, HMAC-SHA-1 and PBKDF2 against fixed known outputs before the AES cases rely on
// them.
TEST(KeyDerivation, PublishedValues) {
  std::uint8_t digest[20];
  unz::Sha1 sha;
  sha.Update("abc", 3);
  sha.Final(digest);
  EXPECT_EQ(Hex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");

  unz::HmacSha1 mac("key");
  const char fox[] = "The quick brown fox jumps over the lazy dog";
  mac.Update(fox, std::strlen(fox));
  mac.Final(digest);
  EXPECT_EQ(Hex(digest, 20), "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");

  struct Case {
    const char* password;
    const char* salt;
    int rounds;
    std::size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
  };
  // The last case asks for 25 bytes, more than one 20-byte SHA-1 block, so a second block is
  // derived and cut to 5 bytes; out holds up to 32.
  for (const Case& c : cases) {
    std::uint8_t out[32];
    unz::Pbkdf2Sha1(c.password, c.salt, c.rounds, out, c.size);
    EXPECT_EQ(Hex(out, c.size), c.expected) << c.password << " " << c.rounds;
  }
}

// Little-endian read of n bytes from at: bytes 0x1E 0x00 give 30.
std::uint32_t Le(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

const char kRight[] = "geheim";
const char kWrong[] = "falsch";

// What is done to the first entry (f.bin) of an archive that 7z made.
enum class Damage { None, Data, Code, VerifierOfTheWrongPassword };

struct AesCase {
  const char* label;
  const char* level;  // 7z's compression level: 0 stores, 5 deflates
  Damage damage;
  const char* password;
  int error;  // expected error number of f.bin; 0: f.bin is extracted
};

void PrintTo(const AesCase& c, std::ostream* os) { *os << c.label; }

// The verifier has only two bytes, so a wrong password can pass it; the authentication code then
// catches the mismatch and the error is a CRC one. A verifier overwritten with the wrong
// password's turns the right password away, and an empty password is refused as wrong.
const AesCase kAesCases[] = {
    {"StoredIntact", "0", Damage::None, kRight, 0},
    {"StoredDataChanged", "0", Damage::Data, kRight, inst::UnzErrCrc},
    {"StoredCodeChanged", "0", Damage::Code, kRight, inst::UnzErrCrc},
    {"StoredWrongPassword", "0", Damage::None, kWrong, inst::UnzErrWrongPassword},
    {"StoredWrongPasswordPassingTheVerifier", "0", Damage::VerifierOfTheWrongPassword, kWrong, inst::UnzErrCrc},
    {"StoredRightPasswordFailingTheVerifier", "0", Damage::VerifierOfTheWrongPassword, kRight,
     inst::UnzErrWrongPassword},
    {"StoredNoPassword", "0", Damage::None, "", inst::UnzErrWrongPassword},
    {"DeflatedIntact", "5", Damage::None, kRight, 0},
    {"DeflatedDataChanged", "5", Damage::Data, kRight, inst::UnzErrCrc},
    {"DeflatedCodeChanged", "5", Damage::Code, kRight, inst::UnzErrCrc},
    {"DeflatedNoPassword", "5", Damage::None, "", inst::UnzErrWrongPassword},
};

class AesEntries : public ::testing::TestWithParam<AesCase> {};

TEST_P(AesEntries, AreCheckedBeforeTheirFileIsWritten) {
  const AesCase& c = GetParam();
  UnzLibrary lib;
  ASSERT_TRUE(lib.Loaded());
  TempFolder dir;
  Shell("mkdir -p " + dir / "src" + " " + dir / "out");
  const std::string data = TextBytes(60000, 7);
  WriteFile(dir / "src/f.bin", data);
  WriteFile(dir / "src/g.txt", "zweite Datei");
  // The archive comes from the 7z tool, both files encrypted with AES-256 under kRight.
  ASSERT_TRUE(Shell("cd " + dir / "src" + " && 7z a -tzip -p" + kRight + " -mem=AES256 -mx" + c.level +
                    " ../a.zip f.bin g.txt"));
  std::string bytes = ReadFile(dir / "a.zip");
  // f.bin is first: salt (16 bytes for AES-256), verifier, data, code.
  const std::size_t start = 30 + Le(bytes, 26, 2) + Le(bytes, 28, 2);
  // The compressed size at offset 18 covers salt, 2-byte verifier, data and 10-byte code together.
  const std::size_t size = Le(bytes, 18, 4);
  // At least one data byte must remain so each damage below lands where it is meant to.
  ASSERT_GT(size, 16u + 2 + 10);
  switch (c.damage) {
    case Damage::None:
      break;
    case Damage::Data:
      // Skips the 18 bytes of salt and verifier and flips a bit a third of the way into the rest,
      // inside the encrypted data.
      bytes[start + 18 + size / 3] ^= 0x20;
      break;
    case Damage::Code:
      // Three bytes from the end lies within the 10-byte authentication code.
      bytes[start + size - 3] ^= 0x01;
      break;
    case Damage::VerifierOfTheWrongPassword: {
      std::uint8_t keys[66];
      // 1000 rounds over the stored salt give 66 bytes: a 32-byte encryption key, a 32-byte MAC
      // key and the 2-byte verifier at offset 64, which is copied over the stored one.
      unz::Pbkdf2Sha1(kWrong, bytes.substr(start, 16), 1000, keys, sizeof keys);
      std::memcpy(&bytes[start + 16], keys + 64, 2);
      break;
    }
  }
  WriteFile(dir / "a.zip", bytes);

  CurrentFolder cd(dir / "out");
  UnzOptions o;
  o.password = c.password;
  const UnzRun run = lib.Run(dir / "a.zip", o);
  if (c.error == 0) {
    EXPECT_EQ(run.result, 0) << run.Failures();
    EXPECT_TRUE(ReadFile(dir / "out/f.bin") == data);
    EXPECT_EQ(ReadFile(dir / "out/g.txt"), "zweite Datei");
    return;
  }
  EXPECT_EQ(run.result, c.error) << run.Failures();
  EXPECT_TRUE(run.HasError(c.error)) << run.Failures();
  // Checks run before the file is put in place, so a refused f.bin is neither created nor
  // announced as a new file.
  EXPECT_FALSE(Exists(dir / "out/f.bin"));
  for (const UnzEvent& e : run.events) EXPECT_FALSE(e.kind == inst::UnzEventNewFile && e.text == "f.bin");
  // The untouched second entry is still extracted when the password fits it.
  if (std::strcmp(c.password, kRight) == 0) {
    EXPECT_EQ(ReadFile(dir / "out/g.txt"), "zweite Datei");
  }
  EXPECT_EQ(run.events.back().kind, inst::UnzEventBatchEnd);
}

INSTANTIATE_TEST_SUITE_P(SevenZip, AesEntries, ::testing::ValuesIn(kAesCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Negative window bits give raw deflate with no zlib header or trailer, as ZIP entries store it;
// deflateBound sizes the output so one Z_FINISH call completes.
std::string RawDeflate(const std::string& in) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

struct SizeCase {
  const char* label;
  std::uint16_t method;
  std::string data;       // as stored
  std::uint32_t declared;  // the uncompressed size the headers give
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }

class DeclaredSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DeclaredSize, BoundsWhatIsWritten) {
  const SizeCase& c = GetParam();
  UnzLibrary lib;
  ASSERT_TRUE(lib.Loaded());
  TempFolder dir;
  Shell("mkdir -p " + dir / "out");
  ZipBuilt z = BuildZip({{"bombe.dat", c.data, c.method}, {"klein.txt", "klein"}});
  // The uncompressed size is patched in both the local (22) and central (24) headers, so the two
  // agree and only the data exceeds them.
  Patch32(z.bytes, z.localOffsets[0] + 22, c.declared);
  Patch32(z.bytes, z.centralOffsets[0] + 24, c.declared);
  WriteFile(dir / "a.zip", z.bytes);
  CurrentFolder cd(dir / "out");
  const UnzRun run = lib.Run(dir / "a.zip", UnzOptions{});
  EXPECT_EQ(run.result, inst::UnzErrDamaged) << run.Failures();
  // Stopped within the first chunk past the declared size: not one step of it.
  EXPECT_EQ(run.Count(inst::UnzEventStep), 0);
  // Only klein.txt remains: no partial bombe.dat, and the run still goes on to the next entry.
  EXPECT_EQ(ListFolder(dir / "out"), std::vector<std::string>{"klein.txt"});
}

// A megabyte of zeros deflates to a small fraction of itself yet declares 1024; the stored case
// keeps its real compressed size of 100000 while claiming 1024 uncompressed.
INSTANTIATE_TEST_SUITE_P(
    Bomb, DeclaredSize,
    ::testing::Values(SizeCase{"Deflated1MBDeclared1KB", 8, RawDeflate(std::string(1 << 20, '\0')), 1024},
                      SizeCase{"StoredDeclaredShorter", 0, TextBytes(100000, 3), 1024}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ztest
