/*
 * Tests the file, memory and read-only memory streams on the temporary drives of the TempDrives
 * fixture. It covers reading, writing and seeking, the messages of failed opens and creates, and
 * how the share modes of two streams open on one file combine. It also covers write failures on a
 * device that is always full, and growing, copying and saving memory streams. Drive letters and
 * file names match without regard to case, as the mixed-case reopenings show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "TempDrives.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Streams.h"

namespace {

using systest::TempDrives;
using namespace plat;

TEST_F(TempDrives, FileStreamReadsWritesAndSeeks) {
  {
    // The inner block closes the writer before the file is reopened, so the reader, which denies
    // writing to others, meets no open writer.
    TFileStream out("C:\\daten.bin", fmCreate);
    out.WriteBuffer("PK\x03\x04", 4);
    out.WriteBuffer("rest", 4);
    EXPECT_EQ(out.Size(), 8);
  }
  // This is the same file under other letter case.
  TFileStream in("c:\\DATEN.BIN", fmOpenRead | fmShareDenyWrite);
  char sig[4];
  in.ReadBuffer(sig, 4);
  EXPECT_EQ(std::memcmp(sig, "PK\x03\x04", 4), 0);
  // After the four-byte read the position is 4, so seeking 2 from the current position lands on 6,
  // and Seek returns that position.
  EXPECT_EQ(in.Seek(2, soFromCurrent), 6);
  EXPECT_EQ(in.Position(), 6);
  char buf[8];
  EXPECT_EQ(in.Read(buf, 8), 2);  // Read moves what there is
  // At the end of the stream Read returns 0 instead of throwing.
  EXPECT_EQ(in.Read(buf, 8), 0);
  // From position 7 only one byte is left, so ReadBuffer, which demands every byte, raises
  // EReadError for 2.
  in.SetPosition(7);
  try {
    in.ReadBuffer(buf, 2);
    ADD_FAILURE() << "short read passed";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST_F(TempDrives, FileStreamOpenErrorsNameTheFile) {
  try {
    TFileStream s("C:\\fehlt.dat", fmOpenRead | fmShareDenyWrite);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    // The message carries the name as it was given, not the host path.
    EXPECT_EQ(e.Message(), "Cannot open file C:\\fehlt.dat");
  }
  try {
    // Q: is not in the fixture's drive map, so creating there fails as a create error rather than
    // an open error.
    TFileStream s("Q:\\neu.dat", fmCreate);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file Q:\\neu.dat");
  }
  std::filesystem::create_directories(Host("c/Ordner"));
  // A folder opens as no file and also raises EFOpenError.
  EXPECT_THROW(TFileStream("C:\\Ordner", fmOpenRead), EFOpenError);
  // The failed read-only open created nothing.
  EXPECT_FALSE(HostExists("c/fehlt.dat"));
}

TEST_F(TempDrives, ShareModesHoldAmongOpenStreams) {
  WriteHost("c/install.dat", "data");
  struct Case {
    uint16_t first, second;
    bool opens;
  };
  // Each row gives the first stream's mode, the second stream's mode and whether the second opens
  // while the first stays open. The second is refused if the first's share mode denies its access,
  // or if its own share mode denies what the first already does. Compat, Exclusive and DenyRead
  // first streams refused a second reader here. fmCreate is refused under DenyWrite.
  const Case cases[] = {
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
      {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},  // the second denies what the first does
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
      {fmOpenRead | fmShareCompat, fmOpenRead | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyRead, fmOpenWrite | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyWrite, fmCreate, false},
  };
  for (const Case& c : cases) {
    // The first stream lives for one pass, so its destructor closes the file before the next row.
    TFileStream first("C:\\install.dat", c.first);
    bool opened = true;
    try {
      TFileStream second("C:\\INSTALL.DAT", c.second);
    } catch (const EFOpenError&) {
      opened = false;
    } catch (const EFCreateError&) {
      opened = false;
    }
    // The modes print in hex to identify the failing row.
    EXPECT_EQ(opened, c.opens) << std::hex << c.first << " then " << c.second;
  }
  // A refused create truncated nothing, and closing frees the file again.
  EXPECT_EQ(ReadHost("c/install.dat"), "data");
  // An exclusive open succeeds only if every stream from the loop has been closed.
  TFileStream again("C:\\install.dat", fmOpenReadWrite | fmShareExclusive);
}

TEST_F(TempDrives, WritesToAFullDiskRaiseWriteErrors) {
  // F: now maps to the host's /dev, so F:\full is /dev/full, where every write fails for lack of
  // space. D: drops out of the map.
  plat::SetDriveMap("C=" + root_ + "/c;F=/dev");
  TFileStream s("F:\\full", fmOpenWrite);
  char data[16] = {};
  // Write does not throw: it returns the 0 bytes written and keeps the failure, 112, in LastError.
  EXPECT_EQ(s.Write(data, sizeof data), 0);
  EXPECT_EQ(s.LastError(), 112);
  // WriteBuffer turns the same failure into EWriteError.
  EXPECT_THROW(s.WriteBuffer(data, sizeof data), EWriteError);
}

TEST(MemoryStream, GrowsSeeksAndCopies) {
  TMemoryStream m;
  // A new memory stream has no buffer until something is written.
  EXPECT_EQ(m.Memory(), nullptr);
  m.WriteBuffer("abcdef", 6);
  // Setting the position past the end does not grow the stream; the next write does, and zeros
  // fill bytes 6 to 9, giving Size 11.
  m.SetPosition(10);
  m.WriteBuffer("Z", 1);  // a gap of zeros
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Memory()[8], 0);
  // From the end, -1 lands on 11 - 1 = 10.
  EXPECT_EQ(m.Seek(-1, soFromEnd), 10);
  // A target before the start makes Seek return -1.
  EXPECT_EQ(m.Seek(-20, soFromCurrent), -1);

  TMemoryStream copy;
  // The source is left at 4 to show that a count of 0 ignores its position.
  m.SetPosition(4);
  EXPECT_EQ(copy.CopyFrom(m, 0), 11);  // 0 copies everything from the start
  EXPECT_EQ(std::memcmp(copy.Memory(), m.Memory(), 11), 0);
  TMemoryStream part;
  m.SetPosition(2);
  // A nonzero count copies from the source's position: 3 bytes from 2 are c, d, e.
  EXPECT_EQ(part.CopyFrom(m, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(part.Memory()), 3), "cde");
  m.SetPosition(9);
  // From 9 only 2 of the 5 bytes are left, so CopyFrom raises EReadError.
  EXPECT_THROW(part.CopyFrom(m, 5), EReadError);

  // Shrinking below the position clamps the position to the new size, 2.
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
}

TEST_F(TempDrives, MemoryStreamFilesAndReadOnlyMemory) {
  TMemoryStream m;
  m.WriteBuffer("Hallo", 5);
  m.SaveToFile("C:\\m.bin");
  TMemoryStream n;
  n.LoadFromFile("C:\\M.BIN");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(n.Memory()), 5), "Hallo");
  // LoadFromFile on a missing file raises the same EFOpenError as opening a file stream.
  EXPECT_THROW(n.LoadFromFile("C:\\fehlt.bin"), EFOpenError);

  const char bytes[] = "0123456789";
  // The stream covers 10 bytes of the literal, leaving out its terminating zero.
  TReadOnlyMemoryStream r(bytes, 10);
  char buf[4];
  r.Seek(8, soFromBeginning);
  // From 8 only 2 bytes remain, and Read returns that count.
  EXPECT_EQ(r.Read(buf, 4), 2);
  EXPECT_THROW(r.WriteBuffer("x", 1), EWriteError);
}

}  // namespace
