#pragma once
// A page with pictures built by the parser from HTML text, its picture files
// made in a folder of its own, laid out and drawn on a white bitmap on a
// direct-colour screen, with the shared pictures and the image cache as the
// programs have them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/images/GifTestWriter.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/SharedImages.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Strings.h"

namespace hv::test {

namespace fs = std::filesystem;

// RGB values of the test pictures' colours (red in the high byte).
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Image names resolve to files in the page's folder.
class TFolderHost : public TRecordingHost {
 public:
  std::string ResolvePath(std::string_view Name) override { return (folder / std::string(Name)).string(); }
  fs::path folder;
};

class PictureDocument : public ::testing::Test {
 protected:
  PictureDocument() {
    plat::SetScreenBitsForTesting(24);
    InitializeSharedImages();
    host.folder = fs::temp_directory_path() / ("kelvaro-pictures-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(host.folder);
    fs::create_directories(host.folder);
    surface.SetSize(800, 600);
    Clear();
  }
  ~PictureDocument() override {
    doc.ClearContents();
    FinalizeSharedImages();
    fs::remove_all(host.folder);
  }

  // A GIF of one frame per colour list, W x H, each frame one colour from
  // red, green, blue, white (indices 0..3); index 3 transparent when asked.
  static gifw::Bytes Gif(int w, int h, std::vector<uint8_t> frames, bool transparentWhite = false,
                         int delay = 10) {
    gifw::Bytes table;
    for (uint32_t c : {kRed, kGreen, kBlue, kWhite}) table.insert(table.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    gifw::Builder b(w, h, 2, table);
    b.TableBitsHint = 2;
    if (frames.size() > 1) b.Netscape(0);
    for (uint8_t c : frames) {
      gifw::Frame f;
      f.Width = w;
      f.Height = h;
      f.Pixels.assign(size_t(w) * size_t(h), c);
      if (transparentWhite) f.Pixels[size_t(w) * size_t(h) - 1] = 3;  // the bottom-right pixel
      f.Control = true;
      f.Delay = delay;
      f.Transparent = transparentWhite;
      f.TransparentIndex = 3;
      b.Image(f);
    }
    return b.Finish();
  }
  void Write(const std::string& name, const gifw::Bytes& bytes) {
    std::ofstream(host.folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
  }

  void Parse(const std::string& html) {
    ParseHtmlBuffer(doc, anchors, html.data(), int32_t(html.size()), nullptr, nullptr, nullptr, head);
  }
  int32_t LayOut(int32_t width = 600) {
    int32_t maxWidth = 0, charIndex = 0;
    return doc.Layout(surface.Canvas(), 0, width, maxWidth, charIndex);
  }
  void Draw(int32_t width = 600) {
    Clear();
    doc.Draw(surface.Canvas(), plat::Rect(0, 0, 800, 600), width, 0, 0);
  }
  void Clear() {
    surface.Canvas().Brush().SetStyle(plat::bsSolid);
    surface.Canvas().Brush().SetColor(plat::clWhite);
    surface.Canvas().FillRect(plat::Rect(0, 0, 800, 600));
  }
  uint32_t At(int x, int y) { return surface.GetSurface()->PixelRGB(x, y) & 0xFFFFFF; }

  // The inline images of the page's text sections, in order.
  std::vector<TImageObj*> Images() const {
    std::vector<TImageObj*> images;
    for (int i = 0; i < doc.Count(); ++i)
      if (auto* s = dynamic_cast<TSection*>(doc.Items(i)))
        for (int k = 0; k < s->Images.Count(); ++k) images.push_back(s->Images.Items(k));
    return images;
  }
  TImageObj* Only() {
    std::vector<TImageObj*> images = Images();
    EXPECT_EQ(images.size(), 1u);
    return images.empty() ? nullptr : images.front();
  }
  // The cache entry of a picture file of the page, or null.
  TBitmapItem* Entry(const std::string& file) const {
    const int at = ImageCache->IndexOf(plat::AnsiUpperCase((host.folder / file).string()));
    return at < 0 ? nullptr : ImageCache->Item(at);
  }

  TFolderHost host;
  TSectionList doc{&host};
  plat::TStringList anchors;
  TParsedHead head;
  plat::TBitmap surface;
};

}  // namespace hv::test
