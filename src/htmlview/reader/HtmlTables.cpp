/*
 * Holds the tag, attribute and entity tables and answers name lookups through indexes built at
 * compile time. Each table gets a TNameIndex: a xor-multiply hash of the name picks one of 256
 * slots, collisions probe forward one slot at a time, and a slot stores the table position plus
 * one. A lookup first rejects empty or over-long names, then walks the probe chain comparing whole
 * names until it reaches a free slot. The span accessors hand out the tables themselves for
 * callers that walk them whole.
 */
#include "htmlview/reader/HtmlTables.h"

#include <array>

namespace hv {
namespace {

// End is symUnknownTag for the start-only group, so LookupTag("BR", true) gives symUnknownTag just
// as an unlisted name does.
constexpr TTagEntry kTags[] = {
    // Tags that can also be closed.
    {"HTML", symHTML, symEndHTML},
    {"TITLE", symTITLE, symEndTITLE},
    {"BODY", symBODY, symEndBODY},
    {"HEAD", symHEAD, symEndHEAD},
    {"B", symB, symEndB},
    {"I", symI, symEndI},
    {"H", symH, symEndH},
    {"EM", symEM, symEndEM},
    {"STRONG", symSTRONG, symEndSTRONG},
    {"U", symU, symEndU},
    {"CITE", symCITE, symEndCITE},
    {"VAR", symVAR, symEndVAR},
    {"TT", symTT, symEndTT},
    {"CODE", symCODE, symEndCODE},
    {"KBD", symKBD, symEndKBD},
    {"SAMP", symSAMP, symEndSAMP},
    {"OL", symOL, symEndOL},
    {"UL", symUL, symEndUL},
    {"DIR", symDIR, symEndDIR},
    {"MENU", symMENU, symEndMENU},
    {"DL", symDL, symEndDL},
    {"A", symA, symEndA},
    {"ADDRESS", symADDRESS, symEndADDRESS},
    {"BLOCKQUOTE", symBLOCKQUOTE, symEndBLOCKQUOTE},
    {"PRE", symPRE, symEndPRE},
    {"CENTER", symCENTER, symEndCENTER},
    {"TABLE", symTABLE, symEndTABLE},
    {"TD", symTD, symEndTD},
    {"TH", symTH, symEndTH},
    {"CAPTION", symCAPTION, symEndCAPTION},
    {"FORM", symFORM, symEndFORM},
    {"TEXTAREA", symTEXTAREA, symEndTEXTAREA},
    {"SELECT", symSELECT, symEndSELECT},
    {"OPTION", symOPTION, symEndOPTION},
    {"FONT", symFONT, symEndFONT},
    {"SUB", symSUB, symEndSUB},
    {"SUP", symSUP, symEndSUP},
    {"BIG", symBIG, symEndBIG},
    {"SMALL", symSMALL, symEndSMALL},
    {"P", symP, symEndP},
    {"MAP", symMAP, symEndMAP},
    {"FRAMESET", symFRAMESET, symEndFRAMESET},
    {"NOFRAMES", symNOFRAMES, symEndNOFRAMES},
    {"SCRIPT", symSCRIPT, symEndSCRIPT},
    {"DIV", symDIV, symEndDIV},
    {"S", symS, symEndS},
    {"STRIKE", symSTRIKE, symEndSTRIKE},
    {"TR", symTR, symEndTR},
    // Tags with a start code only.
    {"LI", symLI, symUnknownTag},
    {"BR", symBR, symUnknownTag},
    {"HR", symHR, symUnknownTag},
    {"DD", symDD, symUnknownTag},
    {"DT", symDT, symUnknownTag},
    {"IMG", symIMG, symUnknownTag},
    {"BASE", symBASE, symUnknownTag},
    {"BUTTON", symBUTTON, symUnknownTag},
    {"INPUT", symINPUT, symUnknownTag},
    {"SELECTED", symSELECTED, symUnknownTag},
    {"BASEFONT", symBASEFONT, symUnknownTag},
    {"AREA", symAREA, symUnknownTag},
    {"FRAME", symFRAME, symUnknownTag},
    {"BGSOUND", symBGSOUND, symUnknownTag},
    {"WRAP", symWRAP, symUnknownTag},
    {"META", symMETA, symUnknownTag},
};

// The index enters only the first VALUE, because the constructor skips a name it can already find;
// the 58 entries therefore give 57 indexed names.
constexpr TAttributeEntry kAttributes[] = {
    {"HREF", attrHREF},
    {"NAME", attrNAME},
    {"SRC", attrSRC},
    {"ALT", attrALT},
    {"ALIGN", attrALIGN},
    {"TEXT", attrTEXT},
    {"BGCOLOR", attrBGCOLOR},
    {"LINK", attrLINK},
    {"BACKGROUND", attrBACKGROUND},
    {"COLSPAN", attrCOLSPAN},
    {"ROWSPAN", attrROWSPAN},
    {"BORDER", attrBORDER},
    {"CELLPADDING", attrCELLPADDING},
    {"CELLSPACING", attrCELLSPACING},
    {"VALIGN", attrVALIGN},
    {"WIDTH", attrWIDTH},
    {"START", attrSTART},
    {"VALUE", attrVALUE},
    {"TYPE", attrTYPE},
    {"CHECKBOX", attrCHECKBOX},
    {"RADIO", attrRADIO},
    {"METHOD", attrMETHOD},
    {"ACTION", attrACTION},
    {"CHECKED", attrCHECKED},
    {"SIZE", attrSIZE},
    {"MAXLENGTH", attrMAXLENGTH},
    {"COLS", attrCOLS},
    {"ROWS", attrROWS},
    {"MULTIPLE", attrMULTIPLE},
    {"VALUE", attrVALUE},  // listed twice; both give the same code
    {"SELECTED", attrSELECTED},
    {"FACE", attrFACE},
    {"COLOR", attrCOLOR},
    {"TRANSP", attrTRANSP},
    {"CLEAR", attrCLEAR},
    {"ISMAP", attrISMAP},
    {"BORDERCOLOR", attrBORDERCOLOR},
    {"USEMAP", attrUSEMAP},
    {"SHAPE", attrSHAPE},
    {"COORDS", attrCOORDS},
    {"NOHREF", attrNOHREF},
    {"HEIGHT", attrHEIGHT},
    {"PLAIN", attrPLAIN},
    {"TARGET", attrTARGET},
    {"NORESIZE", attrNORESIZE},
    {"SCROLLING", attrSCROLLING},
    {"HSPACE", attrHSPACE},
    {"LANGUAGE", attrLANGUAGE},
    {"FRAMEBORDER", attrFRAMEBORDER},
    {"MARGINWIDTH", attrMARGINWIDTH},
    {"MARGINHEIGHT", attrMARGINHEIGHT},
    {"LOOP", attrLOOP},
    {"ONCLICK", attrONCLICK},
    {"WRAP", attrWRAP},
    {"NOSHADE", attrNOSHADE},
    {"HTTP-EQUIV", attrHTTPEQUIV},
    {"CONTENT", attrCONTENT},
    {"ENCTYPE", attrENCTYPE},
};

// Names are matched case-sensitively, so "Auml" (196) and "auml" (228) are separate entries.
constexpr TEntityEntry kEntities[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
    {"nbsp", 160},     {"iexcl", 161},    {"cent", 162},     {"pound", 163},
    {"curren", 164},   {"yen", 165},      {"brvbar", 166},   {"sect", 167},
    {"uml", 168},      {"copy", 169},     {"ordf", 170},     {"laquo", 171},
    {"not", 172},      {"shy", 173},      {"reg", 174},      {"macr", 175},
    {"deg", 176},      {"plusmn", 177},   {"sup2", 178},     {"sup3", 179},
    {"acute", 180},    {"micro", 181},    {"para", 182},     {"middot", 183},
    {"cedil", 184},    {"sup1", 185},     {"ordm", 186},     {"raquo", 187},
    {"frac14", 188},   {"frac12", 189},   {"frac34", 190},   {"iquest", 191},
    {"Agrave", 192},   {"Aacute", 193},   {"Acirc", 194},    {"Atilde", 195},
    {"Auml", 196},     {"Aring", 197},    {"AElig", 198},    {"Ccedil", 199},
    {"Egrave", 200},   {"Eacute", 201},   {"Ecirc", 202},    {"Euml", 203},
    {"Igrave", 204},   {"Iacute", 205},   {"Icirc", 206},    {"Iuml", 207},
    {"ETH", 208},      {"Ntilde", 209},   {"Ograve", 210},   {"Oacute", 211},
    {"Ocirc", 212},    {"Otilde", 213},   {"Ouml", 214},     {"times", 215},
    {"Oslash", 216},   {"Ugrave", 217},   {"Uacute", 218},   {"Ucirc", 219},
    {"Uuml", 220},     {"Yacute", 221},   {"THORN", 222},    {"szlig", 223},
    {"agrave", 224},   {"aacute", 225},   {"acirc", 226},    {"atilde", 227},
    {"auml", 228},     {"aring", 229},    {"aelig", 230},    {"ccedil", 231},
    {"egrave", 232},   {"eacute", 233},   {"ecirc", 234},    {"euml", 235},
    {"igrave", 236},   {"iacute", 237},   {"icirc", 238},    {"iuml", 239},
    {"eth", 240},      {"ntilde", 241},   {"ograve", 242},   {"oacute", 243},
    {"ocirc", 244},    {"otilde", 245},   {"ouml", 246},     {"divide", 247},
    {"oslash", 248},   {"ugrave", 249},   {"uacute", 250},   {"ucirc", 251},
    {"uuml", 252},     {"yacute", 253},   {"thorn", 254},    {"yuml", 255},
};

// These counts must change together with the tables; each is also well below the 128-entry limit
// checked in TNameIndex.
static_assert(std::size(kTags) == 64);
static_assert(std::size(kAttributes) == 58);
static_assert(std::size(kEntities) == 100);

// The tables are searched for every tag and attribute of a document, so each
// gets an open-addressing index over its names, built once. A name is entered
// only at its first occurrence: the first table entry that matches wins.
constexpr unsigned kSlots = 256;

// Bytes are taken as unsigned so characters above 127 hash the same whatever the signedness of
// char; the function is constexpr so the indexes can be filled at compile time.
constexpr unsigned HashName(std::string_view s) {
  unsigned h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

template <typename Entry, std::size_t N>
struct TNameIndex {
  // A uint8_t is enough because N stays below 128, so i + 1 is at most 128.
  std::array<uint8_t, kSlots> Slot{};  // entry index + 1; 0 marks a free slot

  constexpr explicit TNameIndex(const Entry (&table)[N]) {
    // Keeping the index under half full leaves free slots, which both probe loops need to stop,
    // and keeps probe chains short.
    static_assert(N < kSlots / 2, "index too full");
    for (std::size_t i = 0; i < N; ++i) {
      // Searching the partly built index finds a name entered by an earlier entry, so a duplicate
      // is skipped and the earlier entry keeps the slot.
      if (Find(table, table[i].Name) >= 0) continue;
      // A taken slot passes the entry on to the next slot, wrapping from 255 back to 0.
      unsigned s = HashName(table[i].Name) % kSlots;
      while (Slot[s] != 0) s = (s + 1) % kSlots;
      Slot[s] = static_cast<uint8_t>(i + 1);
    }
  }

  // Slots are never emptied, so reaching a free slot proves the name is absent and -1 is returned.
  constexpr int Find(const Entry (&table)[N], std::string_view name) const {
    for (unsigned s = HashName(name) % kSlots; Slot[s] != 0; s = (s + 1) % kSlots)
      if (SameName(table[Slot[s] - 1].Name, name)) return Slot[s] - 1;
    return -1;
  }

  // The names are a few characters long: a plain loop beats a library call.
  static constexpr bool SameName(std::string_view a, std::string_view b) {
    // A length mismatch settles most probe collisions before any character is compared.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
};

// Each index is a constexpr object, so all three are complete before any lookup runs and need no
// start-up code.
constexpr TNameIndex kTagIndex(kTags);
constexpr TNameIndex kAttributeIndex(kAttributes);
constexpr TNameIndex kEntityIndex(kEntities);

}  // namespace

// The spans view static arrays and stay valid for the whole run.
std::span<const TTagEntry> TagTable() { return kTags; }
std::span<const TAttributeEntry> AttributeTable() { return kAttributes; }
std::span<const TEntityEntry> EntityTable() { return kEntities; }

// ReadTag passes its token, which can hold up to 150 letters, so names longer than 12 are rejected
// here before hashing. For example "P" with endTag gives symEndP, while "HR" with endTag gives
// symUnknownTag.
THtmlSymbol LookupTag(std::string_view upperName, bool endTag) {
  if (upperName.empty() || upperName.size() > kMaxKeywordLength) return symUnknownTag;
  int i = kTagIndex.Find(kTags, upperName);
  if (i < 0) return symUnknownTag;
  return endTag ? kTags[i].End : kTags[i].Start;
}

// Names from ReadIdentifier may contain "-", which is how "HTTP-EQUIV" (10 characters) can match.
THtmlSymbol LookupAttribute(std::string_view upperName) {
  if (upperName.empty() || upperName.size() > kMaxKeywordLength) return symUnknownAttribute;
  int i = kAttributeIndex.Find(kAttributes, upperName);
  return i < 0 ? symUnknownAttribute : kAttributes[i].Code;
}

// The result is an int so that -1 stays distinct from "yuml", whose byte is 255; ReadEntity only
// passes names of at most 6 characters.
int LookupEntity(std::string_view name) {
  if (name.empty() || name.size() > kMaxEntityLength) return -1;
  int i = kEntityIndex.Find(kEntities, name);
  // The Char field is unsigned, so codes 160 to 255 come back positive; ReadEntity narrows them to
  // char for the token.
  return i < 0 ? -1 : kEntities[i].Char;
}

}  // namespace hv
