#include "htmlview/document/FontRuns.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "htmlview/document/SectionList.h"
#include "platform/gfx/DcScope.h"
#include "platform/gfx/Text.h"

namespace hv {

namespace {

// What a run keeps of its font's metrics.
struct TRunMetrics {
  int32_t CellHeight = 0, LineHeight = 0, Descent = 0, Overhang = 0;
  std::shared_ptr<const TGlyphWidths> Widths;
};

// A font's metrics depend only on the attributes its handle is made from,
// and a document has few distinct fonts but one run per font change, so
// metrics are remembered by those attributes instead of asking the device
// for every run. Direct-mapped and fixed in size, so pages with endless
// different faces cannot make it grow.
class TMetricsCache {
 public:
  const TRunMetrics& Find(const plat::TFont& Font) {
    const size_t hash = std::hash<std::string_view>()(Font.Name()) ^
                        (size_t(uint32_t(Font.Height())) * 0x9E3779B1u) ^
                        (size_t(Font.Style()) << 3) ^ (size_t(Font.Pitch()) << 7) ^
                        (size_t(Font.Charset()) << 11);
    TEntry& e = entries_[hash % entries_.size()];
    if (!e.Used || e.Height != Font.Height() || e.Style != Font.Style() ||
        e.Pitch != Font.Pitch() || e.Charset != Font.Charset() || e.Name != Font.Name()) {
      e.Metrics = Measure(Font);
      e.Name = Font.Name();
      e.Height = Font.Height();
      e.Style = Font.Style();
      e.Pitch = Font.Pitch();
      e.Charset = Font.Charset();
      e.Used = true;
    }
    return e.Metrics;
  }

 private:
  struct TEntry {
    bool Used = false;
    std::string Name;
    int Height = 0;
    plat::TFontStyles Style = 0;
    plat::TFontPitch Pitch = plat::fpDefault;
    plat::TFontCharset Charset = 0;
    TRunMetrics Metrics;
  };

  static TRunMetrics Measure(const plat::TFont& Font) {
    // A copy of its own, so the run's font does not keep a handle it may never draw with.
    plat::TFont probe;
    probe.AssignFont(Font);
    plat::ScopedScreenDC screen;
    plat::ScopedSelectObject selected(screen.Handle(), probe.Handle());
    plat::TTextMetric tm;
    plat::GetTextMetrics(screen.Handle(), &tm);
    TRunMetrics m;
    m.CellHeight = tm.tmHeight;
    m.LineHeight = tm.tmHeight + tm.tmExternalLeading;
    m.Descent = tm.tmDescent;
    m.Overhang = tm.tmOverhang;
    // All 256 characters in one measurement: the running widths give each advance.
    std::array<char, 256> all;
    for (size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char>(c);
    std::array<int, 256> running{};
    auto widths = std::make_shared<TGlyphWidths>();
    if (plat::GetTextExtentExPoint(screen.Handle(), all.data(), int(all.size()), 0, nullptr,
                                   running.data(), nullptr))
      for (size_t c = 0; c < all.size(); ++c) {
        widths->Advance[c] = running[c] - (c ? running[c - 1] : 0);
        widths->NoneNegative = widths->NoneNegative && widths->Advance[c] >= 0;
      }
    m.Widths = std::move(widths);
    return m;
  }

  std::array<TEntry, 64> entries_;
};

}  // namespace

TFontObj::TFontObj(const TMyFont* Font, int32_t AStartIndex) : StartIndex(AStartIndex) {
  if (Font) runFont_.AssignFont(*Font);
  runFont_.OnChange = [this](plat::TObject*) {
    if (!holdMeasuring_) MeasureFont();
  };
  MeasureFont();
}

TFontObj::~TFontObj() { runFont_.OnChange = nullptr; }

void TFontObj::MeasureFont() {
  thread_local TMetricsCache cache;
  static std::atomic<uint64_t> lastStamp{0};
  const TRunMetrics& m = cache.Find(runFont_);
  CellHeight = m.CellHeight;
  LineHeight = m.LineHeight;
  DescentPixels = m.Descent;
  OverhangPixels = m.Overhang;
  widths_ = m.Widths;
  metricsStamp_ = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TFontObj::ResetRunFont(const TSectionList& Document) {
  // The reset changes several properties; measure once for all of them.
  holdMeasuring_ = true;
  try {
    runFont_.ResetFromDefaults(Document, Link.IsLink() ? Document.LinkColor : Document.FontColor);
  } catch (...) {
    holdMeasuring_ = false;
    throw;
  }
  holdMeasuring_ = false;
  MeasureFont();
}

void TFontList::ResetRunFonts(const TSectionList& Document) {
  for (int i = 0; i < Count(); ++i) Items(i)->ResetRunFont(Document);
}

TFontObj* TFontList::RunAt(int32_t P, int& Index) const {
  Index = -1;
  if (Count() == 0) return nullptr;
  for (int i = 0; i < Count(); ++i) {
    int32_t start = Items(i)->StartIndex;
    if (start >= P) {
      Index = (start == P || i == 0) ? i : i - 1;
      return Items(Index);
    }
  }
  Index = Count() - 1;
  return Items(Index);
}

TMyFont* TFontList::RunFontAt(int32_t P, int32_t& Overhang) const {
  int index;
  TFontObj* run = RunAt(P, index);
  Overhang = run ? run->OverhangPixels : 0;
  return run ? &run->RunFont() : nullptr;
}

int32_t TFontList::CharsToNextRun(int32_t P, int32_t TextLength) const {
  int i = 0;
  while (i < Count() && Items(i)->StartIndex < P) ++i;
  if (i < Count() && Items(i)->StartIndex == P) ++i;
  if (i >= Count()) return TextLength - P;
  return Items(i)->StartIndex - P;
}

}  // namespace hv
