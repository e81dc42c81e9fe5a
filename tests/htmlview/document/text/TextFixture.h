#pragma once
// A document, a canvas on a white bitmap and a fixed-pitch font, for building
// text sections in code and laying them out at a width.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/IndentManager.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/Section.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Text.h"

namespace hv::texttest {

// An image of a fixed box that records where it was drawn.
class TBoxImage : public TImageObj {
 public:
  TBoxImage(int32_t W, int32_t H, TImageAlign Align = iaBottom, int32_t Side = 5) {
    BoxWidth = W;
    BoxHeight = H;
    Alignment = Align;
    SideSpace = Side;
  }
  void LoadAndMeasure(TSectionList*, plat::TCanvas&, TFontObj*, int32_t Available) override {
    LastAvailable = Available;
  }
  void DrawImage(plat::TCanvas& Canvas, int32_t X, int32_t TopY, int32_t BaselineY,
                 TFontObj*) override {
    Draws.push_back({X, TopY, BaselineY});
    plat::SetTextAlign(Canvas.Handle(), plat::TA_LEFT | plat::TA_TOP);  // as pictures leave it
    PictureLeft = X;
    PictureTop = Alignment == iaBottom ? BaselineY - BoxHeight : TopY;
  }
  struct Drawn {
    int32_t X, TopY, BaselineY;
  };
  std::vector<Drawn> Draws;
  int32_t LastAvailable = -1;
};

class TextFixture : public ::testing::Test {
 protected:
  TextFixture() {
    Bitmap.SetSize(1024, 768);
    Font.SetName("Courier New");
    Font.NominalPoints = 12;
    Font.SetSize(12);
    Font.SetColor(plat::clBlack);
    Clear(plat::clWhite);
    Canvas().Font().Assign(&Font);
    CharW = Canvas().TextWidth("x");
  }

  plat::TCanvas& Canvas() { return Bitmap.Canvas(); }
  void Clear(plat::TColor C) {
    Canvas().Brush().SetStyle(plat::bsSolid);
    Canvas().Brush().SetColor(C);
    Canvas().FillRect(plat::Rect(0, 0, 1024, 768));
  }

  template <typename S = TSection>
  std::unique_ptr<S> Make(std::string_view Text) {
    auto s = std::make_unique<S>(0, Font, nullptr, taLeftAlign);
    s->Document = &Doc;
    s->AppendText(Text);
    return s;
  }

  // Lays S out alone in a cell of the given width, from Y.
  int32_t Lay(TSection& S, int32_t Width, int32_t Y = 0, bool Reset = true) {
    if (Reset) {
      Indents.Reset();
      Indents.SetEdges(0, Width);
    }
    Indents.FlowWidth = Width;
    int32_t maxWidth = 0, index = 0;
    return S.Layout(Canvas(), Y, Indents, maxWidth, index);
  }

  int32_t DrawAt(TSection& S, int32_t X = 0, int32_t Y = 0,
                 plat::TRect Clip = plat::Rect(0, 0, 1024, 768)) {
    Indents.SetEdges(X, X + Indents.FlowWidth);
    Indents.TextClipWidth = Indents.FlowWidth;
    return S.Draw(Canvas(), Clip, Indents, X, Y);
  }

  static std::vector<std::string> LineTexts(const TSection& S) {
    std::vector<std::string> lines;
    for (int i = 0; i < S.Lines.Count(); ++i) {
      const LineRec& l = *S.Lines.Items(i);
      lines.emplace_back(S.Text() + l.FirstChar, size_t(l.CharCount));
    }
    return lines;
  }

  TSectionList Doc{nullptr};
  plat::TBitmap Bitmap;
  TMyFont Font;
  IndentManager Indents;
  int32_t CharW = 0;
};

}  // namespace hv::texttest
