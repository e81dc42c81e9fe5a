#pragma once
// A document parsed from HTML whose controls live on a panel of a headless
// form, with every submission it makes recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/PanelDocumentFixture.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/document/forms/ListControls.h"
#include "htmlview/document/forms/TextAreaControl.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv::test {

struct TSubmission {
  std::string Action, Target, EncType, Method;
  std::vector<std::string> Results;
};

class FormsTest : public PanelDocumentTest {
 protected:
  void SetUp() override { ShowPanel(600, 400, 400, 600, 400); }

  // Parses Html into the document and records its submissions.
  void Parse(const std::string& Html, bool WithHandler = true) {
    doc->ClearContents();
    if (WithHandler)
      doc->SubmitHandler = [this](plat::TObject*, const std::string& Action, const std::string& Target,
                                  const std::string& EncType, const std::string& Method,
                                  std::unique_ptr<plat::TStringList> Results) {
        TSubmission s{Action, Target, EncType, Method, {}};
        for (int i = 0; i < Results->Count(); ++i) s.Results.push_back(Results->Strings(i));
        submissions.push_back(s);
      };
    plat::TStringList anchors;
    TParsedHead head;
    ParseHtmlBuffer(*doc, anchors, Html.data(), static_cast<int32_t>(Html.size()), nullptr, nullptr, nullptr,
                    head);
  }
  void LayOut() {
    int32_t max = 0, chars = 0;
    doc->Layout(surface.Canvas(), 0, 600, max, chars);
  }

  // The first control of the document with this NAME.
  template <class T = TFormControlObj>
  T* Named(const std::string& Name) const {
    for (TFormControlObj* c : doc->AllFormControls)
      if (c->NameText == Name) return dynamic_cast<T*>(c);
    return nullptr;
  }
  ThtmlForm& FormAt(int i) const { return *static_cast<ThtmlForm*>(doc->Forms.Items(i)); }

  std::vector<TSubmission> submissions;
};

}  // namespace hv::test
