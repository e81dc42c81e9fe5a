/*
 * Builds a tree of drive and folder nodes whose children are read from disk on first opening, and
 * draws it as a scrolled list of rows. Expand, Collapse and Select change the open and selected
 * state. UpdateBars and MakeVisible then bring topRow_, leftPixel_ and the two bars into line with
 * VisibleNodes, the flat list of open rows that Paint, NodeAt and KeyDown index into. The bars'
 * change handlers call back into SetTopRow and SetLeftPixel. These write a bar back only when its
 * value differs, so the round trip ends.
 */
#include "controls/FolderTree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Paths.h"
#include "platform/ui/ScrollBar.h"

namespace ctl {

TFolderNode::TFolderNode(TFolderNode* parent, std::string text, std::string path)
    : parent_(parent), text_(std::move(text)), path_(std::move(path)) {}

// Counts ancestors: a drive is 0 and "C:\A\B" is 2, which Paint and RowRight multiply by indent_.
int TFolderNode::Level() const {
  int level = 0;
  for (TFolderNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

// The exact pass comes first so that, of two children differing only in case, the one spelled as
// asked is found.
TFolderNode* TFolderNode::Find(const std::string& name) const {
  for (const auto& child : children_)
    if (child->text_ == name) return child.get();  // an exact match wins
  for (const auto& child : children_)
    if (plat::AnsiSameText(child->text_, name)) return child.get();
  return nullptr;
}

std::vector<std::string> ReadSubFolders(const std::string& windowsPath) {
  std::vector<std::string> names;
  plat::PathResult host = plat::HostPath(windowsPath);
  // A path with no host mapping yields no names, as does a directory that cannot be opened; an
  // error while iterating keeps the names gathered so far.
  if (!host) return names;
  std::error_code ec;
  std::filesystem::directory_iterator it(host.path, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read counts as not a directory.
    if (!it->is_directory(typeError)) continue;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A name the system's code page cannot hold cannot be reached by a Windows path.
    if (auto ansi = plat::Utf8ToCp1252(name)) names.push_back(*ansi);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string ua = plat::AnsiUpperCase(a), ub = plat::AnsiUpperCase(b);
    // Ties after upper-casing fall back to byte order, so "ABC" sorts before "abc" and the order
    // is fixed.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

TFolderTree::TFolderTree(plat::TComponent* AOwner) : plat::TCustomControl(AOwner) {
  SetBounds(Left(), Top(), 121, 97);
  SetColor(plat::clWhite);
  SetTabStop(true);
  // The bars never take the focus from the tree, so its keys keep working after a
  // click on them.
  vbar_ = new plat::TScrollBar(this);
  vbar_->SetKind(plat::sbVertical);
  vbar_->SetTabStop(false);
  vbar_->SetVisible(false);
  vbar_->SetParent(this);
  vbar_->OnChange = [this](plat::TObject*) { SetTopRow(vbar_->Position()); };
  hbar_ = new plat::TScrollBar(this);
  hbar_->SetTabStop(false);
  hbar_->SetVisible(false);
  hbar_->SetParent(this);
  // Arrows move the horizontal bar 8 pixels; the vertical bar counts rows.
  hbar_->SmallChange = 8;
  hbar_->OnChange = [this](plat::TObject*) { SetLeftPixel(hbar_->Position()); };
  // Reload runs last because UpdateBars does nothing until both bars exist.
  Reload();
}

TFolderTree::~TFolderTree() = default;

void TFolderTree::SetIndent(int v) {
  if (v == indent_) return;
  indent_ = v;
  Invalidate();
}

void TFolderTree::Reload() {
  // Cleared before drives_ is freed, since it points into those nodes.
  selected_ = nullptr;
  drives_.clear();
  topRow_ = 0;
  leftPixel_ = 0;
  for (const auto& [letter, root] : plat::GetDriveMap()) {
    std::string drive = std::string(1, letter) + ":";
    // A drive's text and path are both "C:\"; the mapped host root is not used here.
    drives_.push_back(std::make_unique<TFolderNode>(nullptr, drive + "\\", drive + "\\"));
  }
  UpdateBars();
  Invalidate();
}

// read_ makes this run once per node, so a folder created later appears only after Reload.
void TFolderTree::ReadChildren(TFolderNode* node) {
  if (node->read_) return;
  node->read_ = true;
  std::string base = node->path_;
  // "C:\" keeps its backslash while "C:\Spiele" gains one, giving children such as
  // "C:\Spiele\Save".
  if (base.empty() || base.back() != '\\') base += '\\';
  for (std::string& name : ReadSubFolders(base))
    node->children_.push_back(std::make_unique<TFolderNode>(node, name, base + name));
}

void TFolderTree::Expand(TFolderNode* node) {
  if (!node || node->expanded_) return;
  // An empty folder still becomes open, just with no rows under it.
  ReadChildren(node);
  node->expanded_ = true;
  UpdateBars();
  Invalidate();
}

void TFolderTree::Collapse(TFolderNode* node) {
  if (!node || !node->expanded_) return;
  node->expanded_ = false;
  // A selection inside the closed branch moves up to the node that hides it.
  for (TFolderNode* p = selected_; p; p = p->parent_)
    if (p->parent_ == node) {
      selected_ = node;
      break;
    }
  // Rows under the closed node vanish, so the bars and topRow_ are clamped again.
  UpdateBars();
  Invalidate();
}

void TFolderTree::Select(TFolderNode* node) {
  if (node == selected_) return;
  selected_ = node;
  // Every node above the selection is open, so that the selection can be seen.
  for (TFolderNode* p = node ? node->parent_ : nullptr; p; p = p->parent_) Expand(p);
  MakeVisible(node);
  Invalidate();
}

void TFolderTree::ShowFolderPath(const std::string& path) {
  std::string full = plat::ExpandFileName(path);
  std::string drive = plat::ExtractFileDrive(full);
  // Only a two-character drive such as "C:" can match a drive node.
  if (drive.size() != 2) return;
  TFolderNode* node = nullptr;
  for (const auto& d : drives_)
    if (plat::AnsiSameText(d->text_.substr(0, 2), drive)) node = d.get();
  if (!node) return;
  size_t pos = 3;  // after "C:\"
  // "C:\Spiele\\Save" yields "Spiele", an empty part that is skipped, then "Save".
  while (pos < full.size()) {
    size_t end = full.find('\\', pos);
    std::string part = full.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? full.size() : end + 1;
    if (part.empty()) continue;
    ReadChildren(node);
    TFolderNode* child = node->Find(part);
    // A missing part stops here, so the last folder found is selected without being opened.
    if (!child) break;
    Expand(node);
    node = child;
  }
  Select(node);
}

std::string TFolderTree::SelectedPath() const { return selected_ ? selected_->path_ : std::string(); }

std::vector<TFolderNode*> TFolderTree::VisibleNodes() const {
  std::vector<TFolderNode*> rows;
  // The generic lambda passes itself in to recurse, listing nodes depth-first with each parent
  // before its children.
  auto add = [&rows](auto& self, TFolderNode* node) -> void {
    rows.push_back(node);
    if (node->expanded_)
      for (const auto& child : node->children_) self(self, child.get());
  };
  for (const auto& d : drives_) add(add, d.get());
  return rows;
}

int TFolderTree::RowHeight() {
  // Measured on a scratch canvas with the tree's font, so that a tree not yet on a form
  // lays its rows out as it will draw them.
  plat::TBitmap scratch;
  scratch.Canvas().Font().Assign(Font());
  // With a text height of 13 the row is max(16, 17) = 17, leaving room for the 14-pixel glyph.
  return std::max(scratch.Canvas().TextHeight("Wg") + 3, 17);
}

plat::TRect TFolderTree::RowArea() const {
  plat::TRect r = ClientRect();
  if (vbar_ && vbar_->Visible()) r.right = std::max(r.left, r.right - plat::TScrollBar::kThickness);
  if (hbar_ && hbar_->Visible()) r.bottom = std::max(r.top, r.bottom - plat::TScrollBar::kThickness);
  return r;
}

// At least 1, so paging and SetTopRow still move in a tree shorter than one row.
int TFolderTree::PageRows() { return std::max(1, RowArea().Height() / RowHeight()); }

int TFolderTree::RowRight(plat::TCanvas& canvas, const TFolderNode* node) const {
  // Left margin, indent, 20 pixels of glyph and gap, text, right pad: the same offsets Paint uses,
  // so the widest row sets the horizontal range.
  return 2 + node->Level() * indent_ + 20 + canvas.TextWidth(node->text_) + 2;
}

void TFolderTree::UpdateBars() {
  // A call made while the bars are being set up returns at once.
  if (updatingBars_ || Destroying() || !vbar_ || !hbar_) return;
  updatingBars_ = true;
  const auto rows = VisibleNodes();
  const int rowHeight = RowHeight();
  plat::TBitmap scratch;
  scratch.Canvas().Font().Assign(Font());
  int widest = 0;
  for (const TFolderNode* node : rows) widest = std::max(widest, RowRight(scratch.Canvas(), node));
  const int w = ClientWidth(), h = ClientHeight(), t = plat::TScrollBar::kThickness;
  const int64_t tall = int64_t(rows.size()) * rowHeight;
  // Each bar takes room from the other direction, so the second test follows the first.
  bool needV = tall > h;
  const bool needH = widest > w - (needV ? t : 0);
  // Example with h = 100, t = 16 and rows 90 tall: no vertical bar at first, but a needed
  // horizontal bar leaves 84, so the vertical bar is needed after all.
  if (needH && !needV) needV = tall > h - t;
  const int areaW = std::max(0, w - (needV ? t : 0)), areaH = std::max(0, h - (needH ? t : 0));
  vbar_->SetBounds(w - t, 0, t, areaH);
  hbar_->SetBounds(0, h - t, areaW, t);
  vbar_->SetVisible(needV);
  hbar_->SetVisible(needH);
  const int page = std::max(1, areaH / rowHeight);
  const int maxTop = std::max(0, int(rows.size()) - page);
  // Clamping after a collapse keeps the view from scrolling past the last row.
  topRow_ = std::clamp(topRow_, 0, maxTop);
  const int maxLeft = std::max(0, widest - areaW);
  leftPixel_ = std::clamp(leftPixel_, 0, maxLeft);
  vbar_->SetParams(topRow_, 0, maxTop);
  vbar_->LargeChange = page;
  hbar_->SetParams(leftPixel_, 0, maxLeft);
  // A page moves the view width less 16 pixels, never under 8.
  hbar_->LargeChange = std::max(8, areaW - 16);
  updatingBars_ = false;
}

void TFolderTree::Resize() {
  UpdateBars();
  plat::TCustomControl::Resize();
}

void TFolderTree::SetTopRow(int v) {
  int rows = int(VisibleNodes().size());
  // The upper bound is rows less a page, so the last row sits at the bottom; in a tree shorter
  // than a page the max then forces 0.
  v = std::min(v, rows - PageRows());
  v = std::max(v, 0);
  if (v == topRow_) return;
  topRow_ = v;
  if (vbar_ && vbar_->Position() != v) vbar_->SetPosition(v);
  Invalidate();
}

void TFolderTree::SetLeftPixel(int v) {
  v = std::clamp(v, 0, hbar_ ? hbar_->Max() : 0);
  if (v == leftPixel_) return;
  leftPixel_ = v;
  if (hbar_ && hbar_->Position() != v) hbar_->SetPosition(v);
  Invalidate();
}

void TFolderTree::MakeVisible(TFolderNode* node) {
  if (!node) return;
  auto rows = VisibleNodes();
  int index = int(std::find(rows.begin(), rows.end(), node) - rows.begin());
  // A node not among the open rows gives index == size and is left alone.
  if (index >= int(rows.size())) return;
  int page = PageRows();
  if (index < topRow_)
    SetTopRow(index);
  else if (index >= topRow_ + page)
    SetTopRow(index - page + 1);
}

TFolderNode* TFolderTree::NodeAt(int X, int Y) {
  if (!RowArea().Contains(plat::Point(X, Y))) return nullptr;
  auto rows = VisibleNodes();
  // Any x inside the row area picks the row; only the row number matters.
  int index = topRow_ + Y / RowHeight();
  return index < int(rows.size()) ? rows[size_t(index)] : nullptr;
}

void TFolderTree::DrawGlyph(plat::TCanvas& canvas, int x, int y, bool drive) {
  canvas.Pen().SetColor(plat::clGray);
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Pen().SetWidth(1);
  if (drive) {
    canvas.Brush().SetColor(plat::clSilver);
    canvas.Rectangle(x, y + 3, x + 16, y + 11);
    canvas.Brush().SetColor(plat::clLime);
    canvas.FillRect(plat::Rect(x + 11, y + 6, x + 14, y + 8));
  } else {
    canvas.Brush().SetColor(0x40C0F0);  // folder yellow
    canvas.Rectangle(x, y + 1, x + 7, y + 4);
    canvas.Rectangle(x, y + 3, x + 16, y + 13);
  }
}

void TFolderTree::Paint() {
  plat::TCanvas* canvas = Canvas();
  if (!canvas) return;
  canvas->Brush().SetStyle(plat::bsSolid);
  canvas->Brush().SetColor(Color());
  canvas->FillRect(ClientRect());
  const plat::TRect area = RowArea();
  // The corner square lies outside both bars and would otherwise show the tree's colour.
  if (vbar_->Visible() && hbar_->Visible()) {
    // The square where the two bars meet.
    canvas->Brush().SetColor(plat::clBtnFace);
    canvas->FillRect(plat::Rect(area.right, area.bottom, ClientWidth(), ClientHeight()));
  }
  canvas->Font().Assign(Font());
  const int rowHeight = RowHeight();
  auto rows = VisibleNodes();
  // Drawing stops at the bottom of the row area so rows do not paint under the horizontal bar.
  for (int i = topRow_, y = 0; i < int(rows.size()) && y < area.bottom; ++i, y += rowHeight) {
    TFolderNode* node = rows[size_t(i)];
    int x = 2 + node->Level() * indent_ - leftPixel_;
    // Nodes without a parent are drives; the 14-pixel glyph is centred in the row.
    DrawGlyph(*canvas, x, y + (rowHeight - 14) / 2, node->parent_ == nullptr);
    int tx = x + 20;
    int tw = canvas->TextWidth(node->text_), th = canvas->TextHeight(node->text_);
    plat::TRect r = plat::Rect(tx - 2, y, tx + tw + 2, y + rowHeight);
    if (node == selected_) {
      canvas->Brush().SetColor(plat::clHighlight);
      canvas->FillRect(r);
      canvas->Font().SetColor(plat::clHighlightText);
    } else {
      canvas->Font().SetColor(Font()->Color());
    }
    // A clear brush keeps the text from repainting its background over the highlight; solid is
    // restored for the next fill.
    canvas->Brush().SetStyle(plat::bsClear);
    canvas->TextOut(tx, y + (rowHeight - th) / 2, node->text_);
    canvas->Brush().SetStyle(plat::bsSolid);
  }
}

void TFolderTree::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) {
  // Focus comes first so that the keys work after a click.
  if (CanFocus() && !Focused()) SetFocus();
  if (TFolderNode* node = NodeAt(X, Y)) {
    if (Button == plat::mbLeft && node == selected_ && node->expanded_) {
      Collapse(node);
    } else {
      Select(node);
      // A right click selects without opening.
      if (Button == plat::mbLeft) Expand(node);
    }
  }
  plat::TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TFolderTree::KeyDown(uint16_t& Key, plat::TShiftState Shift) {
  auto rows = VisibleNodes();
  const int count = int(rows.size());
  const int index = int(std::find(rows.begin(), rows.end(), selected_) - rows.begin());
  // selected_ null or hidden gives index == count.
  const bool none = index >= count;  // nothing selected: every move starts at the top
  const int page = PageRows();
  auto go = [&](int i) {
    if (count > 0) Select(rows[size_t(std::clamp(i, 0, count - 1))]);
  };
  switch (Key) {
    case plat::VK_UP:
      go(none ? 0 : index - 1);
      break;
    case plat::VK_DOWN:
      go(none ? 0 : index + 1);
      break;
    case plat::VK_HOME:
      go(0);
      break;
    case plat::VK_END:
      go(count - 1);
      break;
    // A page key goes to the last (first) row in view, and from there a page on.
    case plat::VK_NEXT:
      // With top 0 and page 5, index 2 goes to 4 and index 4 goes to 8; go clamps to the last row.
      go(none ? 0 : index < topRow_ + page - 1 ? topRow_ + page - 1 : index + page - 1);
      break;
    case plat::VK_PRIOR:
      go(none ? 0 : index > topRow_ ? topRow_ : index - page + 1);
      break;
    case plat::VK_RIGHT:
      if (selected_ && !selected_->expanded_)
        Expand(selected_);
      else if (selected_ && selected_->Count() > 0)
        Select(selected_->Item(0));
      break;
    case plat::VK_LEFT:
      if (selected_ && selected_->expanded_) Collapse(selected_);
      else if (selected_ && selected_->parent_) Select(selected_->parent_);
      break;
    default:
      break;
  }
  plat::TCustomControl::KeyDown(Key, Shift);
}

void TFolderTree::WndProc(plat::TMessage& Message) {
  if (Message.Msg == plat::WM_MOUSEWHEEL) {
    // One notch is 120; each notch scrolls 3 rows, toward the top for a positive delta, and a
    // partial delta under 120 moves nothing.
    int delta = plat::HiWordSigned(plat::LPARAM(Message.WParam));
    SetTopRow(topRow_ - delta / 120 * 3);
    Message.Result = 0;
    return;
  }
  plat::TCustomControl::WndProc(Message);
}

}  // namespace ctl
