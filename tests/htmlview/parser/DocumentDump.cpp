/*
 * Turns a parsed document into plain text lines that can be compared with expected output.
 * DumpDocument walks the top-level sections and hands each one to DumpSection. DumpSection names
 * the section's kind and lists its font runs; for a table it recurses through DumpTable and
 * DumpCell with a growing indent. Each anchor is then resolved by SectionPath, which searches the
 * same section tree, and DumpForms lists the forms and image maps. The head fields and document
 * colours come last. Every helper appends to one shared output string, so the output follows the
 * order of the calls.
 */
#include "htmlview/parser/DocumentDump.h"

#include <cstdio>

#include "htmlview/document/HorzLine.h"
#include "htmlview/document/ImageMap.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/document/forms/ListControls.h"
#include "htmlview/document/forms/TextAreaControl.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/Spacers.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/text/ListItems.h"
#include "htmlview/document/text/PreFormated.h"
#include "platform/ui/Strings.h"

namespace hv::test {

namespace {

// A value outside the three named alignments prints "?" instead of failing.
const char* AlignName(TTextAlign a) {
  switch (a) {
    case taLeftAlign: return "left";
    case taCenterAlign: return "center";
    case taRightAlign: return "right";
  }
  return "?";
}

// Quoted, with control characters (image and control placeholders, line
// ends) shown as \xNN.
std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // Comparing as unsigned stops bytes from 128 up from reading as negative where char is signed.
    const unsigned char u = static_cast<unsigned char>(c);
    // The quote, the backslash and every byte below 32 or from 127 up become a hex escape, so each
    // dump stays on one line and cannot be misread. A line end becomes \x0A, and a two-byte UTF-8
    // letter becomes two escapes.
    if (u < 32 || c == '"' || c == '\\' || u >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FontText(const TMyFont& f) {
  // Uses nominal points, then one word per style flag in a fixed order, then the full colour as
  // eight hex digits with the top byte kept, unlike ColorText.
  std::string s = f.Name() + " " + std::to_string(f.NominalPoints) + "pt";
  const plat::TFontStyles st = f.Style();
  if (st & plat::fsBold) s += " bold";
  if (st & plat::fsItalic) s += " italic";
  if (st & plat::fsUnderline) s += " underline";
  if (st & plat::fsStrikeOut) s += " strike";
  if (f.IsFixedPitch) s += " fixed";
  char buf[16];
  std::snprintf(buf, sizeof buf, " #%08X", static_cast<unsigned>(f.Color()));
  return s + buf;
}

// Declared ahead because DumpCell and DumpSection call each other through tables nested in cells.
void DumpSection(std::string& out, const TSectionBase& base, const std::string& indent);

std::string ColorText(plat::TColor c) {
  char buf[16];
  // Only the low 24 bits are printed, so 0x02FF0000 gives "#FF0000".
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
  return buf;
}

// The sections of a table's cell, one line each, further in.
void DumpCell(std::string& out, const TCell& cell, const std::string& indent) {
  if (cell.HasBgColor) out += indent + "bgcolor=" + ColorText(cell.BgColor) + "\n";
  // Each section line carries its index within the cell, and DumpSection indents that section's
  // font runs two spaces further.
  for (int i = 0; i < cell.Count(); ++i) {
    out += indent + "#" + std::to_string(i) + " ";
    DumpSection(out, *cell.Items(i), indent);
  }
}

// Where a section stands: "#2" in the page, "#2 r0c1 #0" in a table cell,
// "#2 caption #0" in a caption; empty when it is nowhere.
std::string SectionPath(const TCell& cell, const TSectionBase* target) {
  // Searches depth first. A section's own index is tried first, then for a table its caption, then
  // each cell row by row. A match in row 1, column 2 of section 3 yields "#3 r1c2 #0". The first
  // match wins, and nested tables add further parts in the same form.
  for (int j = 0; j < cell.Count(); ++j) {
    const std::string here = "#" + std::to_string(j);
    if (cell.Items(j) == target) return here;
    auto* t = dynamic_cast<const ThtmlTable*>(cell.Items(j));
    if (!t) continue;
    // The caption is searched before any row, so a section found there is reported as a caption
    // path.
    std::string inner = SectionPath(*t->Caption->Cell, target);
    if (!inner.empty()) return here + " caption " + inner;
    for (int r = 0; r < t->RowCount(); ++r)
      for (int c = 0; c < t->Row(r).Count(); ++c) {
        inner = SectionPath(*t->Row(r).Items(c)->Cell, target);
        if (!inner.empty()) return here + " r" + std::to_string(r) + "c" + std::to_string(c) + " " + inner;
      }
  }
  return "";
}

void DumpTable(std::string& out, const ThtmlTable& t, const std::string& indent) {
  static const char* const kVAlign[] = {"top", "middle", "bottom"};
  // The alignment is printed as its number, not as a name.
  out += "table align=" + std::to_string(int(t.Align)) + (t.Floating ? " float" : "") +
         (t.HasBorder ? " border" : "") + " padding=" + std::to_string(t.CellPadding) +
         " spacing=" + std::to_string(t.CellSpacing) + " level=" + std::to_string(t.ListLevel);
  // A zero width is still printed when it is per mille; 500 per mille gives "width=500/1000".
  if (t.GivenWidth != 0 || t.GivenWidthIsPerMille)
    out += " width=" + std::to_string(t.GivenWidth) + (t.GivenWidthIsPerMille ? "/1000" : "");
  if (t.HasBgColor) out += " bgcolor=" + ColorText(t.BgColor);
  if (t.HasBorderColor) out += " bordercolor=" + ColorText(t.BorderColor);
  out += std::string(" caption=") + (t.CaptionOnTop ? "top" : "bottom") + "\n";
  // The caption is listed only when it holds a section. Caption sections sit four spaces in and
  // cell sections six, under "row" and "cell" lines at two and four.
  if (t.Caption->Cell->Count() > 0) {
    out += indent + "  caption\n";
    DumpCell(out, *t.Caption->Cell, indent + "    ");
  }
  for (int r = 0; r < t.RowCount(); ++r) {
    const TCellList& row = t.Row(r);
    out += indent + "  row " + std::to_string(r);
    if (row.HasBgColor) out += " bgcolor=" + ColorText(row.BgColor);
    out += "\n";
    for (int c = 0; c < row.Count(); ++c) {
      const TCellObj& cell = *row.Items(c);
      out += indent + "    cell";
      // Spans of 1 are omitted, so only spans that differ from the default show.
      if (cell.ColSpan != 1) out += " colspan=" + std::to_string(cell.ColSpan);
      if (cell.RowSpan != 1) out += " rowspan=" + std::to_string(cell.RowSpan);
      // The remainder picks one of the three names; a VAlign of 1 prints "middle".
      out += std::string(" valign=") + kVAlign[cell.VAlign % 3];
      if (cell.GivenWidth) out += " width=" + std::to_string(cell.GivenWidth) + (cell.GivenWidthIsPerMille ? "/1000" : "");
      if (cell.GivenHeight) out += " height=" + std::to_string(cell.GivenHeight);
      out += "\n";
      DumpCell(out, *cell.Cell, indent + "      ");
    }
  }
}

void DumpSection(std::string& out, const TSectionBase& base, const std::string& indent) {
  // List items and preformatted text are tried before the plain "text" fallback. All of them are
  // TSection, so level, alignment, quoted text and font runs follow for each.
  if (auto* s = dynamic_cast<const TSection*>(&base)) {
    if (auto* o = dynamic_cast<const TOListItem*>(s))
      out += "olitem number=" + std::to_string(o->ListNumber) + " style=" + o->NumberStyleChar;
    else if (dynamic_cast<const TDListItem*>(s))
      out += "dlitem";
    else if (auto* u = dynamic_cast<const TUListItem*>(s))
      out += u->Plain ? "ulitem plain" : "ulitem";
    else if (dynamic_cast<const TPreFormated*>(s))
      out += "pre";
    else
      out += "text";
    out += " level=" + std::to_string(s->ListLevel) + " align=" + AlignName(s->Alignment) + " " +
           Quoted(s->TextView());
    // The clear mode is printed, as its number, only when it differs from cmNone.
    if (s->ClearMode != cmNone) out += " clear=" + std::to_string(int(s->ClearMode));
    out += "\n";
    for (int i = 0; i < s->FontRuns.Count(); ++i) {
      const TFontObj& r = *s->FontRuns.Items(i);
      // Each run line gives the character index where the run starts, then its font. A link adds
      // its URL, and adds its target only when one is set.
      out += indent + "  @" + std::to_string(r.StartIndex) + " " + FontText(r.RunFont());
      if (r.ScriptShift == ssSubscript) out += " sub";
      if (r.ScriptShift == ssSuperscript) out += " sup";
      if (r.Link.IsLink()) {
        out += " link=" + Quoted(r.Link.LinkUrl);
        if (!r.Link.LinkTarget.empty()) out += " target=" + Quoted(r.Link.LinkTarget);
      }
      out += "\n";
    }
  } else if (dynamic_cast<const TParagraphSpace*>(&base)) {
    out += "paragraph-space\n";
  } else if (auto* h = dynamic_cast<const THeadingSpace*>(&base)) {
    out += "heading-space " + std::to_string(h->HeadingLevel) + "\n";
  } else if (auto* r = dynamic_cast<const THorzLine*>(&base)) {
    out += "rule size=" + std::to_string(r->RuleSize) + " width=" + std::to_string(r->RuleWidth) +
           (r->WidthInPercent ? "%" : "") + (r->NoShade ? " noshade" : "") + "\n";
  } else if (auto* t = dynamic_cast<const ThtmlTable*>(&base)) {
    // The table's header continues the current "#n " line; its caption, rows and cells follow on
    // lines of their own.
    DumpTable(out, *t, indent);
  } else {
    // Kinds not named here still get a line, so the numbering of later sections stays aligned with
    // the document.
    out += "other\n";
  }
}

std::string ControlKind(const TFormControlObj& c) {
  // The first matching cast decides the label, so each control is reported by the earliest branch
  // its type satisfies.
  if (auto* e = dynamic_cast<const TEditFormControlObj*>(&c)) return "edit chars=" + std::to_string(e->CharWidth);
  if (auto* b = dynamic_cast<const TButtonFormControlObj*>(&c))
    return "button kind=" + std::to_string(int(b->ButtonKind));
  if (auto* x = dynamic_cast<const TCheckBoxFormControlObj*>(&c))
    return std::string("checkbox") + (x->InitiallyChecked ? " checked" : "");
  if (auto* r = dynamic_cast<const TRadioButtonFormControlObj*>(&c))
    return std::string("radio") + (r->InitiallyChecked ? " checked" : "");
  if (dynamic_cast<const THiddenFormControlObj*>(&c)) return "hidden";
  if (dynamic_cast<const TImageFormControlObj*>(&c)) return "image";
  if (auto* t = dynamic_cast<const TTextAreaFormControlObj*>(&c)) {
    std::string s = "textarea rows=" + std::to_string(t->RowCount) + " cols=" + std::to_string(t->ColCount);
    for (const std::string& line : t->InitialLines) s += " " + Quoted(line);
    return s;
  }
  if (auto* l = dynamic_cast<const TListBoxFormControlObj*>(&c)) {
    // The combo check sits inside the list-box branch, and a combo gets no row count. Options
    // follow in both cases, with "=value" only when a value is set and "*" for an option selected
    // at the start.
    std::string s = dynamic_cast<const TComboFormControlObj*>(&c) ? "combo" : "listbox rows=" + std::to_string(l->VisibleRows);
    for (int i = 0; i < l->OptionCount(); ++i) {
      const TOptionObj& o = l->Option(i);
      s += " " + Quoted(o.Text);
      if (!o.OptionValue.empty()) s += "=" + Quoted(o.OptionValue);
      if (o.InitiallySelected) s += "*";
    }
    return s;
  }
  return "control";
}

void DumpForms(std::string& out, const TSectionList& Document) {
  for (int i = 0; i < Document.Forms.Count(); ++i) {
    // Form items are taken as ThtmlForm without a check.
    auto* form = static_cast<const ThtmlForm*>(Document.Forms.Items(i));
    out += "form method=" + Quoted(form->MethodText) + " action=" + Quoted(form->ActionUrl);
    if (!form->TargetName.empty()) out += " target=" + Quoted(form->TargetName);
    if (!form->EncodingType.empty()) out += " enctype=" + Quoted(form->EncodingType);
    out += " visible=" + std::to_string(form->VisibleControlCount) + "\n";
    for (int j = 0; j < form->ControlCount(); ++j) {
      const TFormControlObj& c = *form->Controls(j);
      out += "  " + ControlKind(c) + " name=" + Quoted(c.NameText) + " value=" + Quoted(c.ValueText);
      // Only controls that have a window control get their character position in the text.
      if (c.WindowControl()) out += " @" + std::to_string(c.CharIndex);
      out += "\n";
    }
  }
  for (int i = 0; i < Document.Maps.Count(); ++i) {
    auto* map = static_cast<const TMapItem*>(Document.Maps.Items(i));
    out += "map " + Quoted(map->MapKey) + " areas=" + std::to_string(map->AreaCount()) + "\n";
    for (int j = 0; j < map->AreaCount(); ++j)
      out += "  area " + Quoted(map->Area(j).Href) + " target=" + Quoted(map->Area(j).Target) + "\n";
  }
}

}  // namespace

std::string DumpDocument(const TSectionList& Document, const plat::TStrings& Anchors,
                         const TParsedHead& Head) {
  std::string out;
  // Top-level sections are numbered from 0, and these numbers begin every anchor path.
  for (int i = 0; i < Document.Count(); ++i) {
    out += "#" + std::to_string(i) + " ";
    DumpSection(out, *Document.Items(i), "");
  }
  for (int i = 0; i < Anchors.Count(); ++i) {
    auto* target = static_cast<const TSectionBase*>(Anchors.Objects(i));
    // The document is searched as the outermost cell. An anchor whose section is null or not found
    // in the tree prints "#-1".
    const std::string path = SectionPath(Document, target);
    out += "anchor " + Quoted(Anchors.Strings(i)) + " -> " + (path.empty() ? "#-1" : path);
    // Reading through the pointer lets the address sanitizer catch an anchor
    // whose section was freed.
    if (target != nullptr) out += " length=" + std::to_string(target->TextLength);
    out += "\n";
  }
  DumpForms(out, Document);
  if (!Head.Title.empty()) out += "title " + Quoted(Head.Title) + "\n";
  if (!Head.Base.empty()) out += "base " + Quoted(Head.Base) + "\n";
  if (!Head.BaseTarget.empty()) out += "base-target " + Quoted(Head.BaseTarget) + "\n";
  char buf[64];
  // These colours keep all 32 bits at eight digits each. The whole line is 58 characters, which
  // fits the 64-byte buffer.
  std::snprintf(buf, sizeof buf, "colors text=#%08X link=#%08X background=#%08X\n",
                static_cast<unsigned>(Document.FontColor), static_cast<unsigned>(Document.LinkColor),
                static_cast<unsigned>(Document.BackgroundColor));
  out += buf;
  if (!Document.BackgroundName.empty()) out += "background " + Quoted(Document.BackgroundName) + "\n";
  return out;
}

std::string ParseAndDump(const std::string& Html) {
  TSectionList doc(nullptr);
  plat::TStringList anchors;
  TParsedHead head;
  ParseHtmlBuffer(doc, anchors, Html.data(), static_cast<int32_t>(Html.size()), nullptr, nullptr,
                  nullptr, head);
  return DumpDocument(doc, anchors, head);
}

}  // namespace hv::test
