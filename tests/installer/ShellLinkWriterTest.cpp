/*
 * Tests TShellLink writing and reading shortcut files on temporary drives. Each result is checked
 * both through TShellLink.Read and through a raw plat::ShellLinkObject loaded from the same file.
 * Write runs after ProgramFile and LinkFile are set. Read fills the properties from the file named
 * by LinkFile.
 */
#include <gtest/gtest.h>

#include "installer/ShellLink.h"
#include "platform/sys/ShellLink.h"
#include "platform/sys/TempDrives.h"

namespace {

using inst::TShellLink;
using inst::TWindowState;
using systest::TempDrives;

TEST_F(TempDrives, WriteFillsAnEmptyWorkingDirectoryFromTheProgramFolder) {
  // The program's folder is made on the host side of drive C: before the link is written.
  std::filesystem::create_directories(Host("c/Spiele/X"));
  TShellLink link(nullptr);
  link.ProgramFile = "C:\\Spiele\\X\\game.exe";
  link.LinkFile = "C:\\Spiele\\game.lnk";
  link.Write();
  // With WorkingDirectory left empty, Write sets it to the program file's folder with a trailing
  // backslash, and that same value is stored in the file.
  EXPECT_EQ(link.WorkingDirectory, "C:\\Spiele\\X\\");

  plat::ShellLinkObject back;
  ASSERT_EQ(back.Load("C:\\Spiele\\game.lnk", 0), plat::S_OK);
  EXPECT_EQ(back.GetWorkingDirectory(), "C:\\Spiele\\X\\");
  EXPECT_EQ(back.GetPath(), "C:\\Spiele\\X\\game.exe");
  int index = 7;
  EXPECT_EQ(back.GetIconLocation(index), "");  // the target's own icon
  EXPECT_EQ(back.GetShowCmd(), plat::SW_SHOWNORMAL);
}

TEST_F(TempDrives, ReadGivesBackEveryPropertyThatWriteStored) {
  struct Case {
    TWindowState state;
    int showCommand;
  };
  // Each window state is paired with the raw show command the file must hold for it.
  const Case cases[] = {{TWindowState::wsNormal, 1}, {TWindowState::wsMinimized, 6}, {TWindowState::wsMaximized, 3}};
  for (const auto& c : cases) {
    TShellLink out(nullptr);
    out.ProgramFile = "C:\\P\\Kelvaro_4762.exe";
    out.IconFile = "C:\\P\\Kelvaro_4762.ico";
    out.IconIndex = 2;
    out.Arguments = "-x";
    out.Description = "Spiel";
    out.HotKey = 0x0641;
    out.WorkingDirectory = "C:\\W\\";
    out.WindowState = c.state;
    out.LinkFile = "C:\\k.lnk";
    out.Write();

    plat::ShellLinkObject raw;
    ASSERT_EQ(raw.Load("C:\\k.lnk", 0), plat::S_OK);
    EXPECT_EQ(raw.GetShowCmd(), c.showCommand);

    TShellLink in(nullptr);
    in.LinkFile = "C:\\k.lnk";
    // The state is preset to one other than the expected value, so a Read that left WindowState
    // untouched would fail.
    in.WindowState = c.state == TWindowState::wsNormal ? TWindowState::wsMaximized : TWindowState::wsNormal;
    in.Read();
    EXPECT_EQ(in.ProgramFile, out.ProgramFile);
    EXPECT_EQ(in.IconFile, out.IconFile);
    EXPECT_EQ(in.IconIndex, 2);
    EXPECT_EQ(in.Arguments, "-x");
    EXPECT_EQ(in.Description, "Spiel");
    EXPECT_EQ(in.HotKey, 0x0641);
    EXPECT_EQ(in.WorkingDirectory, "C:\\W\\");
    EXPECT_EQ(in.WindowState, c.state);
  }
}

TEST_F(TempDrives, ReadKeepsTheWindowStateForAnUnknownShowCommand) {
  plat::ShellLinkObject raw;
  raw.SetPath("C:\\a.exe");
  // This show command is not among the three mapped above. Read must keep the preset wsMaximized
  // while still reading the path.
  raw.SetShowCmd(plat::SW_SHOWMINNOACTIVE);
  ASSERT_EQ(raw.Save("C:\\seven.lnk", false), plat::S_OK);
  TShellLink link(nullptr);
  link.LinkFile = "C:\\seven.lnk";
  link.WindowState = TWindowState::wsMaximized;
  link.Read();
  EXPECT_EQ(link.WindowState, TWindowState::wsMaximized);
  EXPECT_EQ(link.ProgramFile, "C:\\a.exe");
}

}  // namespace
