#pragma once
// Generated pages of tables: row and column spans, cells aligned to the top,
// middle and bottom, percent and pixel widths, given heights, pictures and
// tables floating in cells, lists, rules, form controls, captions above and
// below, and tables nested in cells; the same page for the same seed.
#include <cstdint>
#include <string>

#include "htmlview/document/SeededRandom.h"

namespace hv::test {

class TTablePage {
 public:
  explicit TTablePage(uint32_t Seed) : r_(Seed) {}
  // Pictures may also take the size of their picture, whole or at a share
  // of the width: ones named "p0.gif" .. "p3.gif", which need not exist.
  TTablePage(uint32_t Seed, bool PicturesOfTheirOwnSize) : r_(Seed), ownSize_(PicturesOfTheirOwnSize) {}
  std::string Build(int Tables) {
    page_ = "<body>";
    for (int t = 0; t < Tables; ++t) {
      Words(3 + int(r_.Below(30)));
      Table(3);
    }
    return page_ + "</body>";
  }

 private:
  void Words(int Count) {
    static const char* const kWords[] = {"a", "of", "the", "file", "Spielanleitung", "und", "x", "Verzeichnisbaumansicht",
                                         "games", "on", "desktop"};
    for (int i = 0; i < Count; ++i) {
      const std::string w = kWords[r_.Below(sizeof kWords / sizeof *kWords)];
      page_ += r_.Below(10) == 0 ? "<font size=\"+2\">" + w + "</font>" : w;
      page_ += ' ';
    }
  }
  // What a cell holds: text and, now and then, something placed in it.
  void CellContent(int Depth) {
    Words(1 + int(r_.Below(24)));
    switch (r_.Below(14)) {
      case 0:
        if (ownSize_ && r_.Below(2) == 0) {
          page_ += "<img src=\"p" + std::to_string(r_.Below(4)) + ".gif\" alt=\"" +
                   r_.Pick({"", "a picture", "x"}) + "\"" + r_.Pick({"", " width=\"30%\"", " height=20"}) +
                   r_.Pick({">", " align=left>", " align=right>"});
          Words(int(r_.Below(10)));
          break;
        }
        page_ += "<img src=\"none.gif\" width=" + std::to_string(10 + r_.Below(80)) + " height=" +
                 std::to_string(8 + r_.Below(70)) + r_.Pick({" align=left>", " align=right>"});
        Words(int(r_.Below(30)));
        break;
      case 1: page_ += "<ul><li>"; Words(4 + int(r_.Below(10))); page_ += "<li>"; Words(3); page_ += "</ul>"; break;
      case 2: page_ += "<hr>"; Words(3); break;
      case 3: page_ += "<input type=text size=" + std::to_string(2 + r_.Below(12)) + ">"; Words(2); break;
      case 4: page_ += "<input type=checkbox>"; Words(3); break;
      case 5: page_ += "<br clear=all>"; Words(4); break;
      case 6:
      case 7:
      case 8:
        if (Depth > 0) Table(Depth - 1);
        Words(int(r_.Below(8)));
        break;
      default: break;
    }
  }
  void Table(int Depth) {
    page_ += "<table";
    page_ += r_.Pick({"", " border=1", " border=3"});
    page_ += r_.Pick({"", "", " width=\"100%\"", " width=\"60%\"", " width=420", " width=90"});
    page_ += r_.Pick({"", "", "", " align=center", " align=left", " align=right"});
    page_ += " cellpadding=" + std::to_string(r_.Below(6)) + " cellspacing=" + std::to_string(r_.Below(5)) + ">";
    if (r_.Below(4) == 0) {
      page_ += r_.Pick({"<caption>", "<caption align=bottom>"});
      Words(2 + int(r_.Below(8)));
      page_ += "</caption>";
    }
    const int columns = 1 + int(r_.Below(4));
    for (int row = 0, rows = 1 + int(r_.Below(5)); row < rows; ++row) {
      page_ += "<tr";
      page_ += r_.Pick({"", "", " valign=top", " valign=bottom"});
      page_ += ">";
      for (int c = 0; c < columns; ++c) {
        page_ += "<td";
        page_ += r_.Pick({"", "", " valign=top", " valign=middle", " valign=bottom"});
        if (r_.Below(6) == 0) page_ += " rowspan=" + std::to_string(2 + r_.Below(3));
        if (c + 1 < columns && r_.Below(6) == 0) {
          page_ += " colspan=2";
          ++c;
        }
        page_ += r_.Pick({"", "", "", " width=\"25%\"", " width=\"50%\"", " width=80", " width=200"});
        if (r_.Below(8) == 0) page_ += " height=" + std::to_string(20 + r_.Below(120));
        page_ += ">";
        if (r_.Below(12) != 0) CellContent(Depth);  // else an empty cell
      }
    }
    page_ += "</table>";
  }

  TSeededRandom r_;
  bool ownSize_ = false;
  std::string page_;
};

}  // namespace hv::test
