// Following a link: an anchor of the document on show, another HTML file,
// or a picture file shown as a document. Nothing else is opened: a link
// never starts a program or reaches a file of any other kind.
#include <string>
#include <string_view>

#include "htmlview/view/HtmlView.h"
#include "htmlview/view/LinkAnchor.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"

namespace hv {

namespace {

constexpr size_t kMaxExtensionLength = 5;  // the point included

enum class TLinkKind { Html, Picture, Other };

// Judged by the text from the last point on, upper-cased and cut, so that
// ".HTML5" counts as HTML and a point in a folder name leads nowhere.
TLinkKind KindOf(std::string_view Path) {
  const size_t dot = Path.rfind('.');
  if (dot == std::string_view::npos) return TLinkKind::Other;
  const std::string ext = plat::AnsiUpperCase(Path.substr(dot, kMaxExtensionLength));
  if (ext == ".HTM" || ext == ".HTML") return TLinkKind::Html;
  if (ext == ".BMP" || ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || ext == ".PNG") return TLinkKind::Picture;
  return TLinkKind::Other;
}

}  // namespace

void THtmlView::FollowLink() {
  if (HotSpotClick()) return;
  const PositionMark mark = GetPositionMark();
  std::string url = hoverUrl_;
  if (!url.empty() && url[0] == '#') {
    if (JumpToAnchor(url)) UpdateHistory(loadedFileName_, pageTitle_, mark, loadedKind_);
    return;
  }
  std::string anchor;
  const size_t hash = AnchorStart(url, [this](std::string_view Url) { return plat::FileExists(ResolvePath(Url)); });
  if (hash != std::string::npos) {
    anchor = url.substr(hash, kMaxAnchorLength + 1);  // with its "#"
    url.resize(hash);
  }
  const std::string path = ResolvePath(url);
  switch (KindOf(path)) {
    case TLinkKind::Html:
      if (path != loadedFileName_)
        LoadHtmlFile(path + anchor);
      else if (JumpToAnchor(anchor))
        UpdateHistory(loadedFileName_, pageTitle_, mark, TDocumentKind::Html);
      break;
    case TLinkKind::Picture: LoadImageDocument(path); break;
    case TLinkKind::Other: break;
  }
}

}  // namespace hv
