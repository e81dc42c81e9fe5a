// A form filled by one HTML view, for the tests that drive the view in a real
// window. The caption tells where the view stands, so that a test script can
// wait for a scroll and start a second window at the same place.
//   page_window FILE            loads the host file FILE, then shows the window,
//                               as the help viewers do
//   page_window FILE V H        shows the window, then loads FILE scrolled down
//                               by V and right by H: one paint at that place
// The caption reads "Seitenansicht V H" with the view's two scroll positions.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Timer.h"

namespace {

class TPageForm : public plat::TForm {
 public:
  explicit TPageForm(plat::TComponent* Owner) : plat::TForm(Owner) {
    SetName("PageForm");
    SetBorderStyle(plat::bsNone);
    SetBounds(0, 0, 480, 360);
    view_ = new hv::THtmlView(this);
    view_->SetParent(this);
    view_->SetAlign(plat::alClient);
    view_->SetViewImages(true);
    ShowPosition();
    auto* timer = new plat::TTimer(this);
    timer->SetInterval(50);
    timer->SetOnTimer([this](plat::TObject*) { ShowPosition(); });
  }

  // Loads the host file and scrolls to (V, H); false when there is no such file.
  bool Open(const std::string& HostFile, int V, int H) {
    const plat::PathResult name = plat::WindowsPath(HostFile);
    if (!name) return false;
    view_->LoadHtmlFile(name.path);
    view_->SetVScrollPosition(V);
    view_->HScrollBar()->SetPosition(H);
    view_->Invalidate();
    ShowPosition();
    return true;
  }

 private:
  void ShowPosition() {
    const std::string caption = "Seitenansicht " + std::to_string(view_->VScrollPosition()) + " " +
                                std::to_string(view_->HScrollBar()->Position());
    if (caption == shown_) return;
    // The window takes the caption once it exists; until then it shows the
    // program's title.
    SetCaption(caption);
    if (BackendId()) shown_ = caption;
  }

  hv::THtmlView* view_;
  std::string shown_;  // the caption the window shows
};

TPageForm* PageForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: page_window FILE [V H]\n");
    return 2;
  }
  plat::SetCommandLine(argc, argv);
  plat::Application->Initialize();
  plat::Application->Title = "Seitenansicht";
  plat::Application->CreateForm(PageForm);
  // A position is one of the window's final layout.
  if (argc == 4) PageForm->Show();
  if (!PageForm->Open(argv[1], argc == 4 ? std::atoi(argv[2]) : 0, argc == 4 ? std::atoi(argv[3]) : 0)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  plat::Application->Run();
  return 0;
}
