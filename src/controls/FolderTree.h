#pragma once
// A read-only tree of the mapped drives and their folders. A folder's sub-folders are read
// the first time it is opened, so a large drive costs nothing until then. A click selects a
// folder and opens it (a second click on the open selected folder closes it); the selection
// stays visible when the tree has no focus. Scroll bars appear when the open rows are taller
// or wider than the tree; the arrows, Home, End and the page keys move the selection, right
// opens a folder (then goes to its first sub-folder), left closes it (then goes up).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/WinControl.h"

namespace plat {
class TScrollBar;
}

namespace ctl {

class TFolderNode {
 public:
  TFolderNode(TFolderNode* parent, std::string text, std::string path);

  const std::string& Text() const { return text_; }
  // Windows path: a drive keeps its "\" ("C:\"), a folder has none ("C:\Spiele").
  const std::string& Path() const { return path_; }
  TFolderNode* Parent() const { return parent_; }
  int Level() const;
  bool Expanded() const { return expanded_; }
  int Count() const { return int(children_.size()); }
  TFolderNode* Item(int i) const { return children_.at(size_t(i)).get(); }
  // The child of that name, compared without regard to case; nullptr when none.
  TFolderNode* Find(const std::string& name) const;

 private:
  friend class TFolderTree;
  TFolderNode* parent_;
  std::string text_;
  std::string path_;
  std::vector<std::unique_ptr<TFolderNode>> children_;
  bool expanded_ = false;
  bool read_ = false;
};

// The sub-folder names of a Windows path, sorted without regard to case; empty when the
// folder cannot be read. Hidden host folders (a leading ".") are left out.
std::vector<std::string> ReadSubFolders(const std::string& windowsPath);

class TFolderTree : public plat::TCustomControl {
 public:
  explicit TFolderTree(plat::TComponent* AOwner);
  ~TFolderTree() override;

  int Indent() const { return indent_; }
  void SetIndent(int v);
  // Kept for the stored settings of the forms; the tree is always read-only, without
  // expand buttons and without a menu of its own.
  bool ReadOnly = true;
  bool ShowButtons = false;
  bool HideSelection = false;
  bool PopUpMenuEnabled = false;

  // Reads the drive map again and starts with every drive closed.
  void Reload();
  // Opens the tree down to the folder and selects it; a part that does not exist stops the
  // walk at the last folder found, which is selected.
  void ShowFolderPath(const std::string& path);
  // The selected folder's path; empty when nothing is selected.
  std::string SelectedPath() const;
  TFolderNode* Selected() const { return selected_; }
  void Select(TFolderNode* node);
  void Expand(TFolderNode* node);
  void Collapse(TFolderNode* node);

  int DriveCount() const { return int(drives_.size()); }
  TFolderNode* Drive(int i) const { return drives_.at(size_t(i)).get(); }
  // The rows shown now, top row first (every open node's children below it).
  std::vector<TFolderNode*> VisibleNodes() const;
  int RowHeight();
  int TopRow() const { return topRow_; }
  void SetTopRow(int v);
  // How far the rows are scrolled to the left, in pixels.
  int LeftPixel() const { return leftPixel_; }
  void SetLeftPixel(int v);
  // The bars; hidden while everything fits.
  plat::TScrollBar* VertScrollBar() const { return vbar_; }
  plat::TScrollBar* HorzScrollBar() const { return hbar_; }
  // The part of the client area that shows rows (less the bars).
  plat::TRect RowArea() const;
  // The node of a client point; nullptr below the last row.
  TFolderNode* NodeAt(int X, int Y);

  void WndProc(plat::TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, plat::TShiftState Shift) override;
  void Resize() override;
  plat::LRESULT GetDlgCode() override { return plat::DLGC_WANTARROWS; }

 private:
  void ReadChildren(TFolderNode* node);
  void MakeVisible(TFolderNode* node);
  void DrawGlyph(plat::TCanvas& canvas, int x, int y, bool drive);
  // Shows, places and sets up the bars for the rows open now.
  void UpdateBars();
  int PageRows();
  int RowRight(plat::TCanvas& canvas, const TFolderNode* node) const;

  std::vector<std::unique_ptr<TFolderNode>> drives_;
  TFolderNode* selected_ = nullptr;
  int indent_ = 19;
  int topRow_ = 0;
  int leftPixel_ = 0;
  plat::TScrollBar* vbar_ = nullptr;
  plat::TScrollBar* hbar_ = nullptr;
  bool updatingBars_ = false;
};

}  // namespace ctl
