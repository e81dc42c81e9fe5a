/*
 * Checks the viewer's process-wide resources: how a screen depth and plane count map to a colour
 * class, that a palette is made only on an 8-bit screen, and that start-up makes the pending and
 * error pictures, the link and I-beam cursors, an empty sorted image cache and an empty deferred
 * stream. ViewerGlobalsAt brackets each test, setting the depth before InitializeViewerGlobals and
 * running FinalizeViewerGlobals when it goes out of scope.
 */
#include "htmlview/view/ViewerResources.h"

#include <gtest/gtest.h>

#include "htmlview/images/ImageCache.h"
#include "htmlview/images/ScreenPalette.h"
#include "htmlview/images/SharedImages.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Streams.h"
#include "platform/ui/Screen.h"

namespace {

// The process-wide values for one screen depth, made and freed around a test.
class ViewerGlobalsAt {
public:
  // The depth is set first because what InitializeViewerGlobals makes depends on it, as the
  // palette test shows.
  explicit ViewerGlobalsAt(int bits) {
    plat::SetScreenBitsForTesting(bits);
    hv::InitializeViewerGlobals();
  }
  // Finalizes before putting the depth back to 24, so whatever runs next starts from freed globals
  // at 24 bits.
  ~ViewerGlobalsAt() {
    hv::FinalizeViewerGlobals();
    plat::SetScreenBitsForTesting(24);
  }
};

TEST(ViewerStartup, ColourDepthClasses) {
  struct Case {
    int Bits, Planes;
    uint8_t Class;
  };
  const Case cases[] = {{1, 1, 4}, {4, 1, 4}, {1, 4, 4}, {8, 1, 8}, {15, 1, 24},
                        {16, 1, 24}, {24, 1, 24}, {32, 1, 24}, {16, 16, 4}};  // 256 taken as a byte is 0
  for (const Case& c : cases) EXPECT_EQ(hv::ColorBitsClass(c.Bits, c.Planes), c.Class) << c.Bits << "x" << c.Planes;
}

TEST(ViewerStartup, PaletteExistsOnlyOnAn8BitScreen) {
  for (int bits : {4, 8, 16, 24, 32}) {
    ViewerGlobalsAt globals(bits);
    // Every depth other than 4 and 8 is reported as 24, so 16 and 32 fall in the same class.
    EXPECT_EQ(hv::ScreenColorBits, bits == 4 ? 4 : bits == 8 ? 8 : 24) << bits;
    EXPECT_EQ(hv::ViewerPalette != nullptr, bits == 8) << bits;
  }
  // Checked after the loop, when the last ViewerGlobalsAt has run its destructor: finalizing
  // leaves both null.
  EXPECT_EQ(hv::ViewerPalette, nullptr);
  EXPECT_EQ(hv::ImageCache, nullptr);
}

TEST(ViewerStartup, MakesPicturesCursorsCacheAndStream) {
  ViewerGlobalsAt globals(24);
  ASSERT_NE(hv::PendingImage, nullptr);
  ASSERT_NE(hv::ErrorImage, nullptr);
  ASSERT_NE(hv::ErrorImageMask, nullptr);
  for (plat::TBitmap* b : {hv::PendingImage, hv::ErrorImage, hv::ErrorImageMask}) {
    EXPECT_EQ(b->Width(), 16);
    EXPECT_EQ(b->Height(), 16);
  }
  EXPECT_TRUE(hv::ErrorImageMask->Monochrome());
  // The mask is white exactly on the rounded-off corners of the error picture.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Each term takes the three pixels of one corner whose distances from it, summed over both
      // axes, stay under 2. At the top left, (0,0), (1,0) and (0,1) count, while (1,1) sums to 2
      // and does not.
      bool corner = (x + y < 2) || (15 - x + y < 2) || (x + 15 - y < 2) || (30 - x - y < 2);
      EXPECT_EQ(hv::ErrorImageMask->Canvas().Pixels(x, y) == plat::clWhite, corner) << x << "," << y;
      if (corner) {
        EXPECT_EQ(hv::ErrorImage->Canvas().Pixels(x, y), plat::clWhite);
      }
    }
  EXPECT_EQ(hv::ErrorImage->Canvas().Pixels(7, 4), plat::clBlack);   // the exclamation mark
  EXPECT_EQ(hv::ErrorImage->Canvas().Pixels(3, 8), plat::clYellow);

  ASSERT_NE(plat::Screen, nullptr);
  plat::HCURSOR link = plat::Screen->Cursors(hv::crViewerLink);
  plat::HCURSOR beam = plat::Screen->Cursors(hv::crViewerIBeam);
  ASSERT_NE(link, nullptr);
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(link->width, 32);
  EXPECT_EQ(link->hotX, 13);
  EXPECT_EQ(link->hotY, 9);
  EXPECT_EQ(beam->hotX, 15);
  EXPECT_EQ(beam->hotY, 12);

  ASSERT_NE(hv::ImageCache, nullptr);
  EXPECT_TRUE(hv::ImageCache->Sorted());
  EXPECT_EQ(hv::ImageCache->Count(), 0);
  ASSERT_NE(hv::DeferredImageStream, nullptr);
  EXPECT_EQ(hv::DeferredImageStream->Size(), 0);
}

}  // namespace
