#pragma once
// A page of form controls, pictures and text, higher and wider than a view,
// for the tests that scroll it.
#include <cstdint>
#include <string>

#include "htmlview/images/DamagedPictures.h"

namespace hv::test {

// A grey picture of W x H with a diagonal pattern, as BMP file bytes.
inline std::string PatternBmp(int w, int h) {
  damaged::Bytes rows(size_t(w + 3) / 4 * 4 * size_t(h));
  const size_t stride = size_t(w + 3) / 4 * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[size_t(y) * stride + size_t(x)] = uint8_t(40 + (x + 2 * y) % 160);
  const damaged::Bytes b = damaged::Bmp8(w, h, 0, rows);
  return std::string(b.begin(), b.end());
}

// Words joined by no-break spaces. A line breaks beside a form control or a
// picture, so a line that holds them beyond the view's right side is
// preformatted.
inline std::string Unbroken(int words) {
  std::string s;
  for (int i = 0; i < words; ++i) s += (i ? "&nbsp;" : "") + std::string("weit");
  return s;
}

// A form of Parts parts, each with an anchor "teil" and its number, every
// kind of control, inline and floating pictures a.bmp and b.bmp, and a line
// far wider than the view with a control and a picture at its end.
inline std::string FormsPicturesAndText(int Parts) {
  std::string html = "<BODY BGCOLOR=#E0E8F0><FORM>";
  for (int k = 0; k < Parts; ++k) {
    const std::string n = std::to_string(k);
    html += "<A NAME=teil" + n + "></A><H3>Teil " + n + "</H3>"
            "<P>Ein Feld <INPUT NAME=e" + n + " VALUE=\"Wert " + n + "\" SIZE=12> steht im Text, dahinter ein "
            "Bild <IMG SRC=a.bmp> und weiter Text, der die Zeile bis zum Rand fuellt und umbricht."
            "<P><IMG SRC=b.bmp ALIGN=LEFT>Neben dem Bild fliesst der Text in mehreren Zeilen weiter, bis er "
            "unter dem Bild weitergeht. <INPUT TYPE=checkbox NAME=c" + n + " CHECKED> Haken "
            "<INPUT TYPE=radio NAME=r" + n + " CHECKED> Knopf <INPUT TYPE=button NAME=k" + n + " VALUE=Knopf>"
            "<P><SELECT NAME=s" + n + "><OPTION>Erste<OPTION>Zweite</SELECT> "
            "<SELECT NAME=l" + n + " SIZE=3><OPTION>eins<OPTION SELECTED>zwei<OPTION>drei</SELECT>"
            "<P><TEXTAREA NAME=t" + n + " ROWS=3 COLS=24>Zeile eins\nZeile zwei</TEXTAREA>"
            "<PRE>" + Unbroken(10 + 3 * k) + " <INPUT NAME=w" + n + " VALUE=rechts SIZE=8> <IMG SRC=a.bmp> Ende</PRE>";
  }
  return html + "</FORM>";
}

}  // namespace hv::test
