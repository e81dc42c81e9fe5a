#pragma once
// The kinds of INPUT: hidden fields, image inputs, one-line text fields,
// push buttons, check boxes and radio buttons. Each but the hidden and image
// inputs shows a standard window control.
#include <cstdint>
#include <string>

#include "htmlview/document/FormControlObj.h"

namespace plat {
class TButton;
class TCheckBox;
class TEdit;
class TPanel;
class TRadioButton;
}  // namespace plat

namespace hv {

class TCell;

class THiddenFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  bool IsHidden() const override { return true; }
  bool GetSubmitEntry(int Index, std::string& Entry) override;
};

// Its picture is an inline image of the section that points back at it.
class TImageFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  // Sends x and y entries only after a click on the picture submitted.
  bool GetSubmitEntry(int Index, std::string& Entry) override;
  void RecordClick(int32_t IX, int32_t IY) override {
    ClickX = IX;
    ClickY = IY;
  }
  void SubmitWithClickPoint() override;

  int32_t SubmitX = -1, SubmitY = 0;  // SubmitX -1: nothing to send
  int32_t ClickX = 0, ClickY = 0;     // where the picture was last hit
};

class TEditFormControlObj : public TFormControlObj {
 public:
  // TypeText is the lower-cased TYPE ("password" hides what is typed).
  TEditFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes, const std::string& TypeText);
  plat::TEdit* Edit() const;
  void ResetValue() override;
  bool GetSubmitEntry(int Index, std::string& Entry) override;
  void SetSizeFromFont(plat::TCanvas& Canvas) override;

  int32_t CharWidth = 20;  // width in characters
};

enum TButtonKind : uint8_t { bkSubmit = 0, bkReset = 1, bkPlain = 2 };

class TButtonFormControlObj : public TFormControlObj {
 public:
  TButtonFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes, const std::string& TypeText);
  plat::TButton* Button() const;
  void SetSizeFromFont(plat::TCanvas& Canvas) override;

  TButtonKind ButtonKind = bkSubmit;
  std::string OnClickText;

 private:
  void ButtonClicked();
};

class TCheckBoxFormControlObj : public TFormControlObj {
 public:
  TCheckBoxFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes);
  plat::TCheckBox* CheckBox() const;
  void ResetValue() override;
  bool GetSubmitEntry(int Index, std::string& Entry) override;

  bool InitiallyChecked = false;
  std::string OnClickText;
};

// The radio button sits alone on a panel of its own, so the platform's own
// grouping of radio buttons on one parent never acts: the form keeps groups
// of one name exclusive.
class TRadioButtonFormControlObj : public TFormControlObj {
 public:
  TRadioButtonFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes, TCell* Cell);
  plat::TWinControl* GetWinControl() const override;
  plat::TRadioButton* RadioButton() const { return radio_.get(); }
  void ResetValue() override;
  bool GetSubmitEntry(int Index, std::string& Entry) override;
  void SetChecked(bool Checked);

  bool InitiallyChecked = false;
  TCell* OwnerCell;
  std::string OnClickText;

 protected:
  void BeforeShow() override;

 private:
  plat::TWeakRef<plat::TRadioButton> radio_;  // owned by the window around it
};

}  // namespace hv
