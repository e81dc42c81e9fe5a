/*
 * Builds the two SELECT controls on one option list: a list box, and a drop-down list that reuses
 * its option bookkeeping through the window-less constructor. AddOption only gathers options.
 * ResetValue copies them into the window and restores the initial selection. GetSubmitEntry fills
 * Entry for each chosen index, and SetSizeFromFont sizes the window from the glyph extent, the
 * widest option and the row count.
 */
#include "htmlview/document/forms/ListControls.h"

#include <algorithm>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/forms/FormLimits.h"
#include "htmlview/reader/Attributes.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

namespace {

// Fills Items with the option texts in one update, so a list of many
// thousand options is filled in linear time.
void FillItems(plat::TStrings& Items, const std::vector<TOptionObj>& Options) {
  Items.BeginUpdate();
  // Clearing first keeps a second reset from appending the options again.
  Items.Clear();
  for (const TOptionObj& o : Options) Items.Add(o.Text);
  Items.EndUpdate();
}

}  // namespace

TListBoxFormControlObj::TListBoxFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes, TNoWindow)
    : TFormControlObj(Form, Attributes) {}

TListBoxFormControlObj::TListBoxFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes)
    : TListBoxFormControlObj(Form, Attributes, TNoWindow{}) {
  TAttribute* a = nullptr;
  // SIZE is clamped; without it VisibleRows stays -1 and SetSizeFromFont picks the row count.
  if (Attributes && Attributes->FindAttribute(attrSIZE, a)) VisibleRows = ClampRows(a->Number);
  auto* list = new plat::TListBox(WindowOwner());
  AdoptWindow(list);
  UsePreFont(*list);
  // MULTIPLE makes the window multi-select; ResetValue and GetSubmitEntry read that flag back to
  // choose between per-item selection and one current item.
  if (Attributes && Attributes->FindAttribute(attrMULTIPLE, a)) {
    list->SetMultiSelect(true);
    list->ExtendedSelect = true;
  }
}

plat::TListBox* TListBoxFormControlObj::ListBox() const { return static_cast<plat::TListBox*>(WindowControl()); }

void TListBoxFormControlObj::AddOption(const std::string& Text, const std::string& Value, bool Selected) {
  // Taken before the push, OptionCount() is the new option's index; a later selected option
  // overwrites it, so with options 1 and 3 selected it ends at 3.
  if (Selected) lastSelected_ = OptionCount();
  options_.push_back({Text, Value, Selected});
  WidestOption = std::max<int32_t>(WidestOption, int32_t(std::min<size_t>(Text.size(), kMaxControlChars)));
}

int TListBoxFormControlObj::InitialItem() const {
  if (options_.empty()) return -1;
  return lastSelected_ >= 0 ? lastSelected_ : 0;
}

std::string TListBoxFormControlObj::EntryFor(int Item) const {
  const TOptionObj& o = options_[size_t(Item)];
  // E.g. name "c", text "Red" and no VALUE give "c=Red".
  return NameText + "=" + (o.OptionValue.empty() ? o.Text : o.OptionValue);
}

void TListBoxFormControlObj::ResetValue() {
  plat::TListBox* list = ListBox();
  if (!list) return;
  FillItems(*list->Items(), options_);
  if (list->MultiSelect()) {
    for (int i = 0; i < OptionCount(); ++i) list->SetSelected(i, options_[size_t(i)].InitiallySelected);
  } else {
    // Each selected option would become current in turn: the last one wins.
    list->SetItemIndex(InitialItem());
  }
  // Scrolls back so the first options show after a reset.
  list->SetTopIndex(0);
}

bool TListBoxFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  plat::TListBox* list = ListBox();
  // False once Index passes the window's items or the options; an index in range returns true and
  // leaves Entry as it was when its item is not chosen.
  if (!list || Index < 0 || Index >= list->Items()->Count() || Index >= OptionCount()) return false;
  const bool chosen = list->MultiSelect() ? list->Selected(Index) : list->ItemIndex() == Index;
  if (chosen) Entry = EntryFor(Index);
  return true;
}

void TListBoxFormControlObj::SetSizeFromFont(plat::TCanvas& Canvas) {
  plat::TListBox* list = ListBox();
  if (!list) return;
  // E.g. 3 options give 3 rows, 20 give 8, none give 1; once set, the value stays for later
  // sizings.
  if (VisibleRows == -1) VisibleRows = std::clamp(OptionCount(), 1, 8);
  const plat::TSize a = GlyphExtent(Canvas, list->Font());
  // Rows as high as the letter, so that the rows asked for fit the height.
  list->SetItemHeight(std::max(1, a.cy));
  // A scroll bar, when the rows cannot show every option, comes on top of the width.
  const int32_t bar = OptionCount() > VisibleRows ? plat::TScrollBar::kThickness : 0;
  // The width leaves 15 pixels plus frame and bar beside the widest option; the height adds only
  // the frame.
  list->SetBounds(list->Left(), list->Top(), ControlPixels(a.cx, WidestOption, 15 + kSunkenFrame + bar),
                  ControlPixels(a.cy, VisibleRows, kSunkenFrame));
}

// The window-less base constructor makes no list box, so SIZE and MULTIPLE are not read here.
TComboFormControlObj::TComboFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes)
    : TListBoxFormControlObj(Form, Attributes, TNoWindow{}) {
  auto* combo = new plat::TComboBox(WindowOwner());
  AdoptWindow(combo);
  combo->SetStyle(plat::csDropDownList);
  UsePreFont(*combo);
}

plat::TComboBox* TComboFormControlObj::ComboBox() const { return static_cast<plat::TComboBox*>(WindowControl()); }

void TComboFormControlObj::ResetValue() {
  plat::TComboBox* combo = ComboBox();
  if (!combo) return;
  FillItems(*combo->Items(), options_);
  combo->SetItemIndex(InitialItem());
}

bool TComboFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  plat::TComboBox* combo = ComboBox();
  if (!combo || Index < 0 || Index >= combo->Items()->Count() || Index >= OptionCount()) return false;
  if (combo->ItemIndex() == Index) Entry = EntryFor(Index);
  return true;
}

void TComboFormControlObj::SetSizeFromFont(plat::TCanvas& Canvas) {
  plat::TComboBox* combo = ComboBox();
  if (!combo) return;
  // Only the width is set, measured with a default font object rather than the combo's own font.
  const plat::TFont standard;  // the screen's default face
  combo->SetWidth(ControlPixels(GlyphExtent(Canvas, &standard).cx, WidestOption, 30 + kSunkenFrame));
}

}  // namespace hv
