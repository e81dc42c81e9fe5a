// What a label shows, pixel by pixel, and what it should show when it draws
// a text character by character, "&" included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "windowkit/FormBuild.h"

namespace installer_test {

// The pixels of a control's place, row by row, as its form paints now.
inline std::vector<uint32_t> PixelsOf(plat::TControl* c) {
  plat::TCustomForm* form = c->GetParentForm();
  form->PaintNow();
  const plat::Surface* screen = form->Surface()->GetSurface();
  const plat::TPoint at = form->ScreenToClient(c->ClientToScreen(plat::Point(0, 0)));
  std::vector<uint32_t> pixels;
  for (int y = 0; y < c->Height(); ++y)
    for (int x = 0; x < c->Width(); ++x) pixels.push_back(screen->PixelRGB(at.x + x, at.y + y));
  return pixels;
}

// The pixels of the label's place with a plain label of the same look in its
// stead, whose caption has each "&" of `text` doubled: a label that draws
// accelerators shows "&&" as one "&", so this is `text` drawn as it is.
inline std::vector<uint32_t> LiteralPixels(plat::TLabel* label, const std::string& text) {
  std::string doubled;
  for (char ch : text) doubled += ch == '&' ? std::string("&&") : std::string(1, ch);
  auto reference = std::unique_ptr<plat::TLabel>(windowkit::NewControl<plat::TLabel>(
      nullptr, label->Parent(), "Reference", label->Left(), label->Top(), label->Width(), label->Height()));
  reference->SetAutoSize(false);
  reference->SetBounds(label->Left(), label->Top(), label->Width(), label->Height());
  reference->Font()->Assign(label->Font());
  reference->SetColor(label->Color());
  reference->SetTransparent(label->Transparent());
  reference->SetAlignment(label->Alignment());
  reference->SetLayout(label->Layout());
  reference->SetCaption(doubled);
  const bool visible = label->Visible();
  label->SetVisible(false);
  std::vector<uint32_t> pixels = PixelsOf(reference.get());
  reference.reset();
  label->SetVisible(visible);
  return pixels;
}

}  // namespace installer_test
