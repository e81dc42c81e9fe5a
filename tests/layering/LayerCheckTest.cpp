// The checker itself: planted includes across or above a layer are reported
// with file and line; includes the picture allows are not.
#include "LayerCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layers.h"

namespace layering {
namespace {

TEST(LayerCheck, ReportsIncludesAboveOrAcrossWithFileAndLine) {
  struct Case {
    const char* file;
    const char* include;
    bool reported;
    const char* why;
  };
  // The cases include gfx and sys reaching each other, a lower layer reaching up, and side-by-side
  // htmlview folders. The allowed ones include upward uses listed in mayInclude and a bare name
  // resolved beside the file.
  const Case cases[] = {
      {"platform/gfx/Bitmap.cpp", "platform/sys/Paths.h", true, "platform/gfx may not include platform/sys"},
      {"platform/sys/Sound.cpp", "platform/gfx/Dc.h", true, "platform/sys may not include platform/gfx"},
      {"platform/base/ByteReader.h", "platform/gfx/Dc.h", true, "platform/base may not include platform/gfx"},
      {"controls/Gradient.cpp", "htmlview/util/ViewDraw.h", true, "controls may not include htmlview/util"},
      {"htmlview/images/GifImage.cpp", "htmlview/reader/Attributes.h", true,
       "htmlview/images may not include htmlview/reader"},
      {"htmlview/document/Cell.cpp", "htmlview/parser/Parser.h", true,
       "htmlview/document may not include htmlview/parser"},
      {"htmlview/util/FreeList.h", "controls/DrawMan.h", true, "htmlview/util may not include controls"},
      {"unzlib/Exports.cpp", "installer/ZipUnpack.h", true, "unzlib may not include installer"},
      {"unzproto/UnzDecl.h", "platform/gfx/Object.h", true, "unzproto may not include platform/gfx"},
      {"helpwindow/HelpForm.cpp", "installer/MainForm.h", true, "helpwindow may not include installer"},
      {"windowkit/WindowFrame.cpp", "helpwindow/HelpForm.h", true, "windowkit may not include helpwindow"},
      {"windowkit/FormPictures.cpp", "htmlview/view/HtmlView.h", true, "windowkit may not include htmlview/view"},
      {"platform/ui/Form.cpp", "platform/gfx/Dc.h", false, ""},
      {"htmlview/document/Cell.cpp", "htmlview/images/ImageCache.h", false, ""},
      {"installer/MainForm.cpp", "helpwindow/HelpForm.h", false, ""},
      {"helpwindow/HelpForm.cpp", "windowkit/WindowFrame.h", false, ""},
      {"installer/FolderChooser.cpp", "windowkit/ClickSound.h", false, ""},
      {"unzlib/Exports.cpp", "unzproto/UnzDecl.h", false, ""},
      {"htmlview/images/Masks.cpp", "Masks.h", false, ""},  // beside the file
  };
  // The second file makes the target known. Every target here lies in some layer, and the second
  // file has no text, so it never adds a finding of its own. A bare name goes into
  // htmlview/images/, the folder Resolve gives it beside Masks.cpp.
  for (const Case& c : cases) {
    // The include sits on line 3, after a comment and a system header.
    std::vector<SourceFile> files = {
        {c.file, std::string("// a file\n#include <vector>\n#include \"") + c.include + "\"\n"},
        // The included file itself, where the include finds it.
        {std::string(c.include).find('/') == std::string::npos ? "htmlview/images/" + std::string(c.include) : c.include,
         ""},
    };
    std::vector<Violation> found = CheckLayering(files, kLayers);
    // The streamed file and include name the failing case in the test output.
    ASSERT_EQ(found.size(), c.reported ? 1u : 0u) << c.file << " -> " << c.include;
    if (c.reported) {
      EXPECT_EQ(found[0].file, c.file);
      EXPECT_EQ(found[0].line, 3);
      EXPECT_EQ(found[0].why, c.why);
      // For example: src/controls/Gradient.cpp:3: #include "htmlview/util/ViewDraw.h": controls
      // may not include htmlview/util.
      EXPECT_EQ(Describe(found[0]), std::string("src/") + c.file + ":3: #include \"" + c.include + "\": " + c.why);
    }
  }
}

// The file's include of platform/gfx/Dc.h would be allowed from most layers. It is never checked,
// because the file lies in no layer, so the only finding is the placement one.
TEST(LayerCheck, AFileOutsideEveryLayerMustBePlaced) {
  std::vector<SourceFile> files = {{"newfolder/Thing.cpp", "#include \"platform/gfx/Dc.h\"\n"}};
  std::vector<Violation> found = CheckLayering(files, kLayers);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "newfolder/Thing.cpp");
  EXPECT_EQ(found[0].line, 0);
}

}  // namespace
}  // namespace layering
