// The progress handler's display: per-file and overall percent, the file line
// and size, the list of unpacked files, and the events that come before any
// size or entry count is known.
#include "InstallRun.h"
#include "controls/ClrPanel.h"
#include "controls/DcScroll.h"
#include "controls/Pathlab.h"
#include "installer/MainForm.h"
#include "installer/SizeText.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Locale.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace installer_test {
namespace {

using inst::Form1;

class ProgressDisplay : public InstallRun {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    // The default target, whose last folder the file line names; no sizes of
    // the archive's entries are known until a test gives them.
    ASSERT_TRUE(Form1->PrepareExtraction(Form1->PathLabel1->Caption(), 0));
    ASSERT_EQ(Form1->LastFolderName(), "Kelvaro_4762\\");
    Form1->Label6->SetCaption("0%");
    Form1->Label7->SetCaption("");
    Form1->Label3->SetCaption("insgesamt: 0%");
  }
  void NewFile(const std::string& name, int64_t size) {
    Form1->ZipUnpacker1Progress(Form1->ZipUnpacker1, inst::ProgrFileStart, name, size);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Form1->ZipUnpacker1Progress(Form1->ZipUnpacker1, inst::ProgrStep, " ", 0);
  }
};

TEST_F(ProgressDisplay, FilePercentFileLineAndSize) {
  // Less than 32 KB: complete at once.
  NewFile("Liesmich.txt", 512);
  EXPECT_EQ(Form1->Label6->Caption(), "100%");
  EXPECT_EQ(Form1->Label7->Caption(), "von 512 Bytes");
  EXPECT_EQ(Form1->Label2->Caption(), "Entpacke Liesmich.txt nach ...\\Kelvaro_4762\\");
  EXPECT_TRUE(Form1->SpeedButton3->Visible());

  // The next file takes the line; 3 MB are 3072 KB, 32 of them per event.
  NewFile("Grafik.dat", 3145728);
  EXPECT_EQ(Form1->Label7->Caption(), "von " + inst::SizeText(3145728));
  EXPECT_EQ(Form1->Label2->Caption(), "Entpacke Grafik.dat nach ...\\Kelvaro_4762\\");
  EXPECT_EQ(Form1->Label6->Caption(), "1%");
  Step(47);
  EXPECT_EQ(Form1->Label6->Caption(), "50%");

  // A file begun while the last one is not shown complete keeps the display,
  // but is still recorded.
  NewFile("Karten.dat", 20640);
  EXPECT_EQ(Form1->Label2->Caption(), "Entpacke Grafik.dat nach ...\\Kelvaro_4762\\");
  EXPECT_EQ(Form1->Label7->Caption(), "von " + inst::SizeText(3145728));
  EXPECT_EQ(Form1->Label6->Caption(), "100%");
  NewFile("Musik.dat", 393216);
  EXPECT_EQ(Form1->Label2->Caption(), "Entpacke Musik.dat nach ...\\Kelvaro_4762\\");

  ASSERT_EQ(Form1->UnpackedFileList().RowCount(), 5);
  const char* names[] = {"Liesmich.txt", "Grafik.dat", "Karten.dat", "Musik.dat"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Form1->UnpackedFileList().Cells(0, i + 1), names[i]);
}

TEST_F(ProgressDisplay, FilesOf2GiBAndMoreShowTheirWholeSize) {
  plat::SetDecimalSeparator(',');
  const struct {
    int64_t size;
    const char* shown;
  } files[] = {{2147483648LL, "von 2048,000 MB"}, {4294967296LL, "von 4096,000 MB"}, {4617089843LL, "von 4403,200 MB"},
               {10000000000000LL, "von 9536743,000 MB"}, {16000000000000LL, "von 15258789,000 MB"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.size);
    Form1->Label6->SetCaption("100%");  // the file before is shown complete
    NewFile("gross.dat", f.size);
    EXPECT_EQ(Form1->Label7->Caption(), f.shown);
    EXPECT_EQ(Form1->FileSizeKB(), f.size / 1024);
    EXPECT_EQ(Form1->Label6->Caption(), "0%");
  }
  plat::ResetLocale();
}

TEST_F(ProgressDisplay, OverallPercentGoesByBytesWritten) {
  ASSERT_TRUE(Form1->PrepareExtraction(Form1->PathLabel1->Caption(), 100000 + 300000));
  struct {
    int steps;  // -1: the second file begins; -2: the batch ends
    const char* shown;
  } events[] = {{0, "insgesamt: 0%"},   {2, "insgesamt: 16%"}, {1, "insgesamt: 24%"},  {-1, "insgesamt: 25%"},
                {9, "insgesamt: 98%"}, {-2, "insgesamt: 100%"}};
  NewFile("a", 100000);
  for (const auto& e : events) {
    if (e.steps == -1) NewFile("b", 300000);
    if (e.steps == -2) Form1->ZipUnpacker1Progress(Form1->ZipUnpacker1, inst::ProgrBatchEnd, " ", 0);
    Step(e.steps > 0 ? e.steps : 0);
    EXPECT_EQ(Form1->Label3->Caption(), e.shown);
    EXPECT_EQ(Form1->DcScroll1->Position(), std::stoi(Form1->Label3->Caption().substr(11)));
  }
}

TEST_F(ProgressDisplay, NoDivisionBeforeASizeOrAnEntryCountIsKnown) {
  // The first attempt's first event is a step, and the archive's sizes were
  // not found: both percentages keep what they show.
  ASSERT_EQ(Form1->FileSizeKB(), 0);
  Step(3);
  EXPECT_EQ(Form1->Label6->Caption(), "0%");
  EXPECT_EQ(Form1->Label3->Caption(), "insgesamt: 0%");
  EXPECT_EQ(Form1->DcScroll1->Position(), 0);
  // A file then gives the file percent again; the overall one still waits.
  NewFile("a", 65536);
  EXPECT_EQ(Form1->Label6->Caption(), "50%");
  EXPECT_EQ(Form1->Label3->Caption(), "insgesamt: 0%");
}

TEST_F(ProgressDisplay, CancelClickIsServedInsideTheEvent) {
  Form1->ColorPanel2->SetVisible(false);
  Form1->ColorPanel4->SetVisible(true);
  NewFile("a", 512);  // shows the cancel button
  driver_->Pump();
  QueueClick(Form1->SpeedButton3);
  Step();
  EXPECT_TRUE(Form1->Cancelled());
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

}  // namespace
}  // namespace installer_test
