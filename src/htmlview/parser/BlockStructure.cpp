// The block layer: the body loop, lists with their items, CENTER and DIV
// blocks, rules, and preformatted text read character by character.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "htmlview/document/ColorValue.h"
#include "htmlview/document/HorzLine.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/ListItems.h"
#include "htmlview/document/text/PreFormated.h"
#include "htmlview/parser/ParserState.h"

namespace hv {

namespace {

// Pieces of preformatted text longer than this go to the section at once.
constexpr size_t kPrePieceLength = 200;
// A TAB in preformatted text runs to the next multiple of this many columns.
constexpr size_t kTabColumns = 8;

const TStopSet kBlockEnd{symEndCENTER, symEndDIV};
constexpr TStopSet kListStop = kListEnd + TStopSet{symEndOfInput};
// Where a block inside a list gives way to the list's next item.
const TStopSet kItemStart{symLI, symDD, symDT};

bool IsListStart(THtmlSymbol s) {
  return s == symOL || s == symUL || s == symDIR || s == symMENU || s == symDL ||
         s == symBLOCKQUOTE;
}

}  // namespace

void THtmlParser::ParseNestedList(int32_t Level, THtmlSymbol ListSymbol, const TStopSet& StopSet) {
  if (depth_ >= kMaxBlockDepth) {
    ++droppedLists_;
    Next();
    return;
  }
  KeepItemMarker();
  if (ListSymbol == symBLOCKQUOTE) CloseSection();
  ParseList(Level, ListSymbol, StopSet);
  // A list that stopped at one of our stop symbols leaves it for us.
  if (kListStop.Has(Reader.Symbol)) Next();
}

// A rule stands between sections, never inside one.
void THtmlParser::AddRule() {
  KeepItemMarker();
  CloseSection();
  currentCell_->AddSection(std::make_unique<THorzLine>(&Reader.Attributes));
  Next();
}

void THtmlParser::ParseBody(int32_t Level, const TStopSet& StopSet) {
  for (;;) {
    const THtmlSymbol s = Reader.Symbol;
    if (IsListStart(s)) {
      ParseNestedList(1, s, StopSet);
    } else {
      switch (s) {
        case symBODY:
          ParseBodyTag(Level);
          break;
        case symHR:
          AddRule();
          break;
        case symCENTER:
        case symDIV:
          ParseAlignBlock(Level, StopSet);
          break;
        case symTITLE: ParseTitle(); break;
        case symBGSOUND: ParseSound(); break;
        case symMETA: ParseMeta(); break;
        case symBASE: ParseBase(); break;
        default:
          if (!ParseContentSymbol(Level)) {
            if (StopSet.Has(s)) return;
            Next();
          }
      }
    }
    if (Reader.Symbol == symEndOfInput || Reader.Symbol == symEndBODY) {
      Next();
      return;
    }
  }
}

void THtmlParser::ParseBodyTag(int32_t Level) {
  if (currentCell_->Count() == 0) {
    // Text before the page's first BODY is dropped, unless an anchor already
    // points into it: then the section stays, so that the anchor never
    // points at freed memory.
    if (!bodyTagRead_ && currentCell_ == &document_ && !anchorInSection_) currentSection_.reset();
    for (int n = 0; n < Reader.Attributes.Count(); ++n) {
      TAttribute& a = *Reader.Attributes.Items(n);
      plat::TColor color = 0;
      switch (a.Symbol) {
        case attrTEXT:
          if (ParseColorValue(a.Text, color)) {
            TopFont().SetColor(color | plat::clPaletteRelative);
            document_.FontColor = color | plat::clPaletteRelative;
          }
          break;
        case attrBGCOLOR:
          if (ParseColorValue(a.Text, color))
            document_.SetBackgroundColor(color | plat::clPaletteRelative);
          break;
        case attrLINK:
          if (ParseColorValue(a.Text, color)) document_.LinkColor = color | plat::clPaletteRelative;
          break;
        case attrBACKGROUND:
          document_.SetBackgroundImageName(a.Text);
          break;
        default:
          break;
      }
    }
    if (currentSection_)
      currentSection_->StartFontRun(document_, *fontStack_[0], pendingStyle_, pendingShift_);
    else
      currentSection_ =
          std::make_unique<TSection>(Level, *fontStack_[0], nullptr, currentAlign_, pendingStyle_);
  }
  bodyTagRead_ = true;
  Next();
}

bool THtmlParser::ParseAlignBlock(int32_t Level, const TStopSet& StopSet) {
  if (depth_ >= kMaxBlockDepth) {
    ++droppedBlocks_;
    Next();
    return true;
  }
  TDepthGuard depth(depth_);
  // A block at the start of a list item begins in the item, beside its
  // marker; list items stay left-aligned.
  const bool inItem = InEmptyListItem();
  if (!inItem) CloseSection();
  const TTextAlign outer = currentAlign_;
  if (Reader.Symbol == symCENTER)
    currentAlign_ = taCenterAlign;
  else
    ReadAlign(currentAlign_);
  if (!inItem) OpenSection(Level, currentAlign_);
  Next();
  ParseBody(Level, StopSet + kBlockEnd);
  CloseSection();
  currentAlign_ = outer;
  OpenSection(Level, currentAlign_);
  if (!kBlockEnd.Has(Reader.Symbol)) return false;
  Next();
  return true;
}

void THtmlParser::ParseList(int32_t Level, THtmlSymbol ListSymbol, const TStopSet& StopSet) {
  TDepthGuard depth(depth_);
  int32_t number = 1;
  char numberStyle = '1';
  bool plain = false;
  if (ListSymbol == symOL) {
    TAttribute* a = nullptr;
    if (Reader.Attributes.FindAttribute(attrSTART, a) && a->Number >= 0) number = a->Number;
    if (Reader.Attributes.FindAttribute(attrTYPE, a) && !a->Text.empty()) numberStyle = a->Text[0];
  } else if (ListSymbol == symUL) {
    plain = HasAttribute(attrPLAIN);
  }
  CloseSection();
  Next();
  if (kListEnd.Has(Reader.Symbol)) return;

  int32_t contentLevel = Level;
  int64_t blocksEndedByItems = 0;
  for (;;) {
    const THtmlSymbol s = Reader.Symbol;
    if (IsListStart(s)) {
      ParseNestedList(Level + 1, s, StopSet);
    } else {
      switch (s) {
        case symLI:
          if (ListSymbol == symOL) {
            OpenSection(std::make_unique<TOListItem>(Level, number, numberStyle, TopFont(),
                                                     &currentLink_, pendingStyle_));
            if (number < std::numeric_limits<int32_t>::max()) ++number;
          } else {
            auto item = std::make_unique<TUListItem>(Level, TopFont(), &currentLink_, pendingStyle_);
            item->Plain = plain;
            OpenSection(std::move(item));
          }
          contentLevel = Level;
          Reader.SkipBlanks();
          Next();
          break;
        case symDD:
        case symDT:
          // A term stands one level left of its definition.
          contentLevel = s == symDT ? Level - 1 : Level;
          OpenSection(std::make_unique<TDListItem>(contentLevel, TopFont(), &currentLink_,
                                                   pendingStyle_));
          Next();
          break;
        case symCENTER:
        case symDIV:
          // The list's next item ends the block, whose end tag then comes
          // later, inside the list.
          if (!ParseAlignBlock(contentLevel, StopSet + kListStop + kItemStart) &&
              kItemStart.Has(Reader.Symbol))
            ++blocksEndedByItems;
          break;
        case symHR:
          AddRule();
          break;
        case symTABLE:
          if (currentSection_) currentSection_->EnsureNotEmpty();
          ParseTable(contentLevel);
          break;
        default:
          if (ParseContentSymbol(contentLevel)) break;
          if (blocksEndedByItems > 0 && kBlockEnd.Has(s)) {
            --blocksEndedByItems;
            Next();
            break;
          }
          if (StopSet.Has(s)) return;  // the caller goes on with the open section
          Next();
      }
    }
    if (kListStop.Has(Reader.Symbol)) {
      CloseSection();
      return;
    }
  }
}

// The text of one preformatted line not yet handed to its section, and the
// column the line has reached.
struct THtmlParser::TPreLine {
  std::string Pending;
  size_t Column = 0;

  void Append(std::string_view Text) {
    for (char c : Text) {
      if (c == '\t') {
        const size_t blanks = kTabColumns - Column % kTabColumns;
        Pending.append(blanks, ' ');
        Column += blanks;
      } else {
        Pending += c;
        ++Column;
      }
    }
  }
  void FlushTo(TSection& Section) {
    Section.AppendText(Pending);
    Pending.clear();
  }
};

void THtmlParser::PreNewLine(int32_t Level, TPreLine& Line) {
  Line.FlushTo(*currentSection_);
  Line.Column = 0;
  OpenSection(std::make_unique<TPreFormated>(Level, TopFont(), &currentLink_, taLeftAlign,
                                             pendingStyle_));
}

void THtmlParser::ParsePre(int32_t Level) {
  KeepItemMarker();
  CloseSection();
  FontStackPush(TFontOwner::Pre);  // refused, the top font itself turns fixed-pitch
  TopFont().SetName(document_.PreFontName);
  TopFont().SetNominalSize(document_, 10);
  TopFont().IsFixedPitch = true;
  OpenSection(std::make_unique<TPreFormated>(Level, TopFont(), &currentLink_, taLeftAlign,
                                             pendingStyle_));
  TPreLine line;
  Reader.InPreformatted = true;
  bool done = false;
  while (!done) {
    const char c = Reader.CurrentChar;
    if (c == THtmlReader::kLineEnd) {
      PreNewLine(Level, line);
      Reader.NextChar();
    } else if (c == THtmlReader::kEndOfInput) {
      break;
    } else if (c == '&') {
      Reader.NextSymbol();
      line.Append(Reader.Token());
    } else if (c == '<') {
      Reader.NextSymbol();
      PreSymbol(Level, line, done);
    } else {
      line.Append({&c, 1});
      if (line.Pending.size() > kPrePieceLength) line.FlushTo(*currentSection_);
      Reader.NextChar();
    }
  }
  line.FlushTo(*currentSection_);
  CloseSection();
  Reader.InPreformatted = false;
  FontStackPop(TFontOwner::Pre);
  Next();
}

void THtmlParser::PreSymbol(int32_t Level, TPreLine& Line, bool& Done) {
  auto flush = [&] { Line.FlushTo(*currentSection_); };
  const THtmlSymbol s = Reader.Symbol;
  if (ApplyStyleSymbol(s)) {
    flush();
    StartRun();
    return;
  }
  if (ApplyFormTag(s)) return;
  switch (s) {
    case symEndPRE:
    case symEndTD:
    case symEndTH:
      Done = true;
      break;
    case symP:
    case symBR:
      PreNewLine(Level, Line);
      if (Reader.CurrentChar == THtmlReader::kLineEnd) Reader.NextChar();
      break;
    case symText:
      Line.Append(Reader.Token());
      break;
    case symFONT:
    case symBASEFONT:
      flush();
      if (ApplyFontTag(s, true)) StartRun();
      break;
    case symEndFONT:
      FontStackPop(TFontOwner::Font);
      flush();
      StartRun();
      break;
    case symA:
      flush();
      ParseAnchorTag(Level);
      break;
    case symEndA:
      flush();
      EndLink();
      break;
    case symIMG:
      flush();
      currentSection_->InsertImage(std::make_unique<TImageObj>(Reader.Attributes, currentCell_));
      break;
    case symSCRIPT:
      ParseScript();
      break;
    case symINPUT:
    case symSELECT:
    case symTEXTAREA:
      flush();
      ParseFormControl(Level);
      break;
    case symMAP:
      ParseMap();  // the text after its end tag is read as preformatted text
      break;
    default:
      break;  // headings, lists, tables and unknown tags leave no trace
  }
}

}  // namespace hv
