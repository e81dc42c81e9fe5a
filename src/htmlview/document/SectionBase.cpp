#include "htmlview/document/SectionBase.h"

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/UrlTarget.h"

namespace hv {

void TSectionBase::SetDocument(TSectionList* ADocument) {
  Document = ADocument;
  UpdateMetrics();
}

void TSectionBase::CopySelection() {}

int32_t TSectionBase::Layout(plat::TCanvas&, int32_t, IndentManager& Indents, int32_t& MaxWidth,
                             int32_t& CharIndex) {
  FirstIndex = CharIndex;
  DrawnHeight = Height;
  MaxWidth = Indents.FlowWidth;
  return Height;
}

int32_t TSectionBase::Draw(plat::TCanvas&, const plat::TRect&, IndentManager&, int32_t, int32_t Y) {
  TopY = Y;
  return AddY(Y, Height);
}

bool TSectionBase::GetLinkAt(plat::TCanvas&, int32_t, int32_t, std::unique_ptr<TUrlTarget>&, TFormControlObj*&) {
  return false;
}

bool TSectionBase::GetImageAt(int32_t, int32_t, TImageObj*&, int32_t&, int32_t&) { return false; }

int32_t TSectionBase::PointToIndex(plat::TCanvas&, int32_t, int32_t, int32_t&, int32_t&, int32_t&, TCell*&,
                                   bool&) {
  return -1;
}

int32_t TSectionBase::FindText(int32_t, std::string_view, bool) { return -1; }

bool TSectionBase::IndexToPoint(plat::TCanvas&, int32_t, int32_t&, int32_t&) { return false; }

bool TSectionBase::GetCharAt(int32_t, char&, TSectionBase*&) { return false; }

void TSectionBase::RefreshFonts() { UpdateMetrics(); }

void TSectionBase::UpdateMetrics() {}

void TSectionBase::GetMinMaxWidth(plat::TCanvas&, int32_t& Min, int32_t& Max) {
  Min = 0;
  Max = 0;
}

}  // namespace hv
