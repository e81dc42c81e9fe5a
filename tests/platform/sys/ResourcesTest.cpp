/*
 * These tests cover resource lookup, both for files built into the program and for tables
 * registered at run time. FindResource matches type and name regardless of case and accepts a
 * number given as text with or without '#' or leading zeros. It returns nullptr for a pair that is
 * missing and for a module that is not the program's own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/Resources.h"

namespace {

// The files of tests/platform/sys/resources/ are embedded into this program.
TEST(Resources, EmbeddedFilesAreFoundByTypeAndName) {
  const plat::ResourceEntry* r = plat::FindResource("greeting", "rcdata");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data), r->size), "Hallo Welt\n");
  // The name is matched regardless of case, yet the entry keeps the spelling it was stored with.
  EXPECT_STREQ(r->name, "Greeting");

  const plat::ResourceEntry* wave = plat::FindResource(plat::HInstance, "T_BEEP", "WAVE");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave->data), 4), "RIFF");

  for (const char* name : {"1001", "#1001", "01001"}) {
    const plat::ResourceEntry* b = plat::FindResource(name, "BITMAP");
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->data[0], 'B');
  }
  // Numeric id 1001 with type "#2" finds the same entry as the text "1001" with BITMAP.
  EXPECT_EQ(plat::FindResource(1001, "BITMAP"), plat::FindResource("1001", "#2"));

  // A name that exists under another type is not found.
  EXPECT_EQ(plat::FindResource("T_Beep", "BITMAP"), nullptr);
  EXPECT_EQ(plat::FindResource("A_Missing", "WAVE"), nullptr);
  EXPECT_EQ(plat::FindResource(1002, "BITMAP"), nullptr);
  // A loaded library's module has no resources of the program.
  int other = 0;
  // Any pointer other than HInstance counts as another module.
  EXPECT_EQ(plat::FindResource(&other, "Greeting", "RCDATA"), nullptr);
}

TEST(Resources, TablesRegisteredAtRunTime) {
  // The lookup returns addresses inside this table, so the table and its bytes are static and
  // outlive the registration.
  static const uint8_t bytes[] = {1, 2, 3};
  static const plat::ResourceEntry table[] = {{"CURSOR", "1003", bytes, 3}, {"WAVE", "A_\xC4rger", bytes, 3}};
  plat::RegisterResourceTable(table, 2);
  EXPECT_EQ(plat::FindResource(1003, "cursor"), &table[0]);
  EXPECT_EQ(plat::FindResource("a_\xE4RGER", "WAVE"), &table[1]);  // accented letters fold too
  plat::UnregisterResourceTable(table);
  // After UnregisterResourceTable, the entry can no longer be found.
  EXPECT_EQ(plat::FindResource(1003, "CURSOR"), nullptr);
}

}  // namespace
