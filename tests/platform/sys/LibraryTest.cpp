/*
 * Loads, looks up and frees shared objects through Windows-style library calls. It uses copies of
 * the C maths library placed under other names on mapped drives. Failures are checked through
 * GetLastError. The bare-name test copies into the real program folder and removes the copy right
 * after loading.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "TempDrives.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Library.h"

namespace {

using systest::TempDrives;
using namespace plat;

// The host file of the C library's maths: a real shared object to copy around.
std::string MathLibrary() {
  Dl_info info{};
  // The cast picks the double overload of std::cos, so dladdr gets a single address. An empty
  // string means the host file was not found.
  if (!dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info) || !info.dli_fname) return "";
  return info.dli_fname;
}

TEST_F(TempDrives, LoadLookUpAndFree) {
  std::string lib = MathLibrary();
  ASSERT_FALSE(lib.empty());
  std::filesystem::copy_file(lib, Host("c/Install.uzl"));
  // The upper-case name still finds Install.uzl on C, even though its extension is not a usual
  // shared-object one.
  HMODULE h = LoadLibrary("C:\\INSTALL.UZL");
  ASSERT_NE(h, nullptr);
  auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(h, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  // A missing symbol gives null and ERROR_PROC_NOT_FOUND.
  EXPECT_EQ(GetProcAddress(h, "UnzLibExec"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(TempDrives, BadLibrariesFail) {
  WriteHost("c/kaputt.uzl", "MZ this is not a shared object");
  std::filesystem::create_directories(Host("c/ordner.uzl"));
  // A file that is not a shared object gives ERROR_BAD_EXE_FORMAT. A missing file, a folder, an
  // unmapped drive and a bare name found nowhere each give ERROR_MOD_NOT_FOUND.
  const std::pair<const char*, int> cases[] = {
      {"C:\\kaputt.uzl", ERROR_BAD_EXE_FORMAT},
      {"C:\\fehlt.uzl", ERROR_MOD_NOT_FOUND},
      {"C:\\ordner.uzl", ERROR_MOD_NOT_FOUND},
      {"Q:\\Install.uzl", ERROR_MOD_NOT_FOUND},
      {"kelvaro-no-such-library.uzl", ERROR_MOD_NOT_FOUND},
  };
  for (const auto& [name, error] : cases) {
    // Cleared first, so the expected code can only come from this call.
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), error) << name;
  }
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
}

TEST_F(TempDrives, BareNamesAreLookedUpInTheProgramFolderFirst) {
  plat::ResetDriveMap();  // the program folder lies under the default map
  std::string lib = MathLibrary();
  PathResult folder = HostPath(ProgramFolder());
  ASSERT_TRUE(folder);
  std::string name = "Kelvaro-Test-" + std::to_string(getpid()) + ".uzl";
  std::string copy = folder.path + "/" + name;
  std::filesystem::copy_file(lib, copy);
  // Not on the host's search path: only the program folder has it, found without regard to case.
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  HMODULE h = LoadLibrary(upper);
  // Removed before the assertions, so a failed load leaves no file in the program folder; the
  // handle is still used afterwards.
  std::filesystem::remove(copy);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(GetProcAddress(h, "sin"), nullptr);
  FreeLibrary(h);
}

TEST(ErrorMode, IsStoredOnly) {
  // Returns the previous mode, so setting it back reports the flags just stored.
  uint32_t before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

}  // namespace
