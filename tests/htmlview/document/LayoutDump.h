/*
 * Turns a finished layout into a list of strings, one entry per cell, section, line, picture, form
 * control, indent record, table row and table cell, so that two layouts can be compared entry by
 * entry. LayOutAndDump lays the document out and hands it to DumpCell, which walks the sections in
 * order and recurses into every table cell and caption. Each entry starts with a path that names
 * where it sits. FirstDifference then reports the first entry where two such lists disagree.
 */
#pragma once
// What a layout placed, written out line by line so that two layouts can be
// compared whole: every cell, section, line, picture, form control, indent
// record, table column, row and cell.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/text/Section.h"

namespace hv::test {

// Each value gets a leading space, so {1, 2} gives " 1 2", ready to append straight after a label.
inline std::string JoinNumbers(std::initializer_list<int64_t> Values) {
  std::string s;
  for (int64_t v : Values) s += ' ' + std::to_string(v);
  return s;
}

// Left records are written before right ones. The float-bottom figures go onto the last entry,
// which is the cell's own entry when the cell has no records, so Out must not be empty when this
// is called.
inline void DumpIndents(std::vector<std::string>& Out, const IndentManager& Indents, const std::string& Path) {
  for (const TIndentList* list : {&Indents.LeftRecords, &Indents.RightRecords})
    for (int i = 0; i < list->Count(); ++i) {
      const IndentRec& r = *list->Items(i);
      Out.push_back(Path + (list == &Indents.LeftRecords ? " left" : " right") +
                    JoinNumbers({r.IndentOffset, r.IndentTop, r.IndentBottom, r.IndentLevel}));
    }
  // Drawing asks the records where a rule may reach.
  Out.back() += " float bottom" + JoinNumbers({Indents.FloatBottom(), Indents.LeftAt(Indents.FloatBottom() - 1)});
}

// Paths grow with the nesting: top-level sections are "/0", "/1" and so on. A table cell of
// section 3 in row 1, column 2 is "/3.1.2", and that cell's sections are "/3.1.2/0" and so on.
inline void DumpCell(std::vector<std::string>& Out, const TCell& Cell, const std::string& Path) {
  Out.push_back(Path + " cell" + JoinNumbers({Cell.TopY, Cell.FirstIndex, Cell.TextLength}));
  DumpIndents(Out, *Cell.Indents, Path);
  for (int i = 0; i < Cell.Count(); ++i) {
    const TSectionBase& s = *Cell.Items(i);
    const std::string path = Path + "/" + std::to_string(i);
    Out.push_back(path + " section" + JoinNumbers({s.TopY, s.Height, s.DrawnHeight, s.FirstIndex}));
    if (auto* text = dynamic_cast<const TSection*>(&s)) {
      Out.back() += JoinNumbers({text->LineLeft});
      for (int l = 0; l < text->Lines.Count(); ++l) {
        const LineRec& line = *text->Lines.Items(l);
        // The line's text is cut from the section's text by FirstChar and CharCount, so a change
        // in where a line breaks shows up even when its numbers agree.
        Out.push_back(path + " line \"" + std::string(text->Text() + line.FirstChar, size_t(line.CharCount)) + "\"" +
                      JoinNumbers({line.FirstChar, line.CharCount, line.LineTop, line.IndentX, line.TextHeight,
                                   line.MaxDescent, line.SpaceAbove, line.SpaceBelow}));
      }
      for (int m = 0; m < text->Images.Count(); ++m) {
        const TImageObj& image = *text->Images.Items(m);
        Out.push_back(path + " image" + JoinNumbers({image.CharIndex, image.BoxWidth, image.BoxHeight}) +
                      (image.Floats() ? " float" + JoinNumbers({image.FloatLeft, image.FloatTop}) : ""));
      }
      for (int k = 0; k < text->FormControls.Count(); ++k) {
        const TFormControlObj& control = *text->FormControls.Items(k);
        Out.push_back(path + " control" + JoinNumbers({control.CharIndex, control.LineTop}));
      }
    } else if (auto* table = dynamic_cast<const ThtmlTable*>(&s)) {
      Out.back() += " table" + JoinNumbers({table->BodyWidth, table->OuterWidth, table->BodyHeight, table->DrawLeft,
                                            table->CaptionHeight, table->AlignOffset, table->BodyOffset});
      // Column widths are appended one by one to the table's section entry.
      for (int c = 0; c < table->ColumnCount; ++c) Out.back() += JoinNumbers({table->ColumnWidths[size_t(c)]});
      for (int row = 0; row < table->RowCount(); ++row) {
        const TCellList& cells = table->Row(row);
        Out.push_back(path + " row" + JoinNumbers({row, cells.RowHeight, cells.SpannedHeight}));
        for (int c = 0; c < cells.Count(); ++c) {
          const TCellObj& cell = *cells.Items(c);
          Out.push_back(path + " td" +
                        JoinNumbers({cell.SpanWidth, cell.SpanHeight, cell.ContentHeight, cell.ContentOffset}));
          DumpCell(Out, *cell.Cell, path + "." + std::to_string(row) + "." + std::to_string(c));
        }
      }
      if (table->Caption) DumpCell(Out, *table->Caption->Cell, path + ".caption");
    }
  }
}

// Lays Doc out at Width and writes down what the layout placed.
inline std::vector<std::string> LayOutAndDump(TSectionList& Doc, plat::TCanvas& Canvas, int32_t Width) {
  int32_t maxWidth = 0, chars = 0;
  const int32_t height = Doc.Layout(Canvas, 8, Width, maxWidth, chars);
  std::vector<std::string> out{"height " + std::to_string(height) + " widest " + std::to_string(maxWidth) +
                               " chars " + std::to_string(chars)};
  // The document itself is dumped as the outermost cell, with an empty path.
  DumpCell(out, Doc, "");
  return out;
}

// The first entry where two layouts differ, or "" when they agree.
inline std::string FirstDifference(const std::vector<std::string>& Got, const std::vector<std::string>& Want) {
  for (size_t i = 0; i < std::max(Got.size(), Want.size()); ++i) {
    // A list that has run out reads "(none)", so when one list is longer the lists differ at the
    // first entry past the end of the shorter one.
    const std::string g = i < Got.size() ? Got[i] : "(none)", w = i < Want.size() ? Want[i] : "(none)";
    if (g != w) return "entry " + std::to_string(i) + ":\n  got  " + g + "\n  want " + w;
  }
  return "";
}

}  // namespace hv::test
