// The tokenizer: tags, attributes, entities, text runs, and the TEXTAREA and
// SCRIPT steps.
#include <gtest/gtest.h>

#include "ReaderHelpers.h"
#include "htmlview/reader/HtmlReader.h"

namespace hv::test {
namespace {

using Syms = std::vector<TSym>;

// One parameterised case. NameOf turns Name into the gtest test name, so Name may contain only
// letters and digits.
struct TSymbolCase {
  const char* Name;
  std::string Input;
  Syms Expected;
};

std::string NameOf(const ::testing::TestParamInfo<TSymbolCase>& info) { return info.param.Name; }

class Tokenizer : public ::testing::TestWithParam<TSymbolCase> {};

// Symbols opens a fresh reader and collects symbol and token pairs until symEndOfInput, which it
// does not include.
TEST_P(Tokenizer, Yields) { EXPECT_EQ(Symbols(GetParam().Input), GetParam().Expected); }

// A reference that does not resolve comes back as literal text, split where scanning stopped.
// Numeric values 7 and 300 stay literal, 9 becomes a blank, and 10 becomes a line feed. A
// six-digit number stops before its semicolon. An eight-letter name is cut after seven letters,
// for example &abcdefg followed by h;. A known name without a semicolon still converts when a
// blank follows.
INSTANTIATE_TEST_SUITE_P(
    Entities, Tokenizer,
    ::testing::Values(
        TSymbolCase{"NumericWithSemicolon", "&#65;", {{symText, "A"}}},
        TSymbolCase{"NumericLeadingZeroBeforeBlank", "&#065 x", {{symText, "A"}, {symText, " x"}}},
        TSymbolCase{"NumericSixDigitsStaysLiteral", "&#000065;",
                    {{symText, "&#000065"}, {symText, ";"}}},
        TSymbolCase{"Numeric300StaysLiteral", "&#300;", {{symText, "&#300;"}}},
        TSymbolCase{"Numeric7StaysLiteral", "&#7;", {{symText, "&#7;"}}},
        TSymbolCase{"Numeric7WithoutSemicolon", "&#7x", {{symText, "&#7"}, {symText, "x"}}},
        TSymbolCase{"Numeric9IsBlank", "&#9;", {{symText, " "}}},
        TSymbolCase{"Numeric10IsLineFeed", "&#10;", {{symText, "\n"}}},
        TSymbolCase{"Numeric255", "&#255;", {{symText, "\xFF"}}},
        TSymbolCase{"NumericWithoutDigits", "&#;", {{symText, "&#;"}}},
        TSymbolCase{"NamedAmp", "&amp;", {{symText, "&"}}},
        TSymbolCase{"NamesAreCaseSensitive", "&Amp;", {{symText, "&Amp;"}}},
        TSymbolCase{"Latin1Names", "&frac14;&yuml;&nbsp;&AElig;",
                    {{symText, "\xBC"}, {symText, "\xFF"}, {symText, "\xA0"}, {symText, "\xC6"}}},
        TSymbolCase{"CopyBeforeBlank", "&copy x", {{symText, "\xA9"}, {symText, " x"}}},
        TSymbolCase{"UnknownNameKeepsSemicolon", "&foo;", {{symText, "&foo;"}}},
        TSymbolCase{"UnknownNameWithoutSemicolon", "&foo x", {{symText, "&foo"}, {symText, " x"}}},
        TSymbolCase{"EightLetterName", "&abcdefgh;", {{symText, "&abcdefg"}, {symText, "h;"}}},
        TSymbolCase{"LoneAmpersand", "& x", {{symText, "&"}, {symText, " x"}}},
        TSymbolCase{"AmpersandAtEnd", "a&", {{symText, "a"}, {symText, "&"}}}),
    NameOf);

// Tag names come back upper-cased in the token. End tags with no end code give symUnknownTag. A
// '<' that is not followed by a letter or '/' is text, and a stray '>' is symOtherChar. A comment
// inside a tag is removed, which joins b and r into BR. A hyphen ends the tag name.
INSTANTIATE_TEST_SUITE_P(
    Tags, Tokenizer,
    ::testing::Values(
        TSymbolCase{"StartAndEnd", "<b>x</B>", {{symB, "B"}, {symText, "x"}, {symEndB, "B"}}},
        TSymbolCase{"EndOfBrIsUnknown", "</br></li></img>",
                    {{symUnknownTag, "BR"}, {symUnknownTag, "LI"}, {symUnknownTag, "IMG"}}},
        TSymbolCase{"UnknownTag", "<blink>", {{symUnknownTag, "BLINK"}}},
        TSymbolCase{"LessThanDigit", "<3", {{symText, "<"}, {symText, "3"}}},
        TSymbolCase{"EndTagWithoutName", "a</>b", {{symText, "a"}, {symUnknownTag, ""}, {symText, "b"}}},
        TSymbolCase{"LessThanGreaterThan", "<>", {{symText, "<"}, {symOtherChar, ">"}}},
        TSymbolCase{"StrayGreaterThan", "x>y", {{symText, "x"}, {symOtherChar, ">"}, {symText, "y"}}},
        TSymbolCase{"ControlCharacter", "\x01", {{symOtherChar, "\x01"}}},
        TSymbolCase{"TagUnclosedAtEnd", "<b", {{symB, "B"}}},
        TSymbolCase{"TagSkipsJunkToGreaterThan", "<b 7 x=1>y", {{symB, "B"}, {symText, "y"}}},
        TSymbolCase{"CommentInsideTag", "<b<!-- c -->r>", {{symBR, "BR"}}},
        TSymbolCase{"HyphenatedNameIsNotATag", "<http-equiv>", {{symUnknownTag, "HTTP"}}}),
    NameOf);

// Runs of blanks, tabs and CR LF fold into one blank. A long run is split into tokens of at most
// 100 characters, so 250 characters give 100, 100 and 50.
INSTANTIATE_TEST_SUITE_P(
    TextRuns, Tokenizer,
    ::testing::Values(
        TSymbolCase{"BlanksAndLineEndsFold", "a  \t b\r\n\r\n c", {{symText, "a b c"}}},
        TSymbolCase{"HighCharactersAreText", "\xE4\xF6\xFC", {{symText, "\xE4\xF6\xFC"}}},
        TSymbolCase{"Run250", std::string(250, 'x'),
                    {{symText, std::string(100, 'x')},
                     {symText, std::string(100, 'x')},
                     {symText, std::string(50, 'x')}}}),
    NameOf);

// The name is cut to 150 upper-case characters, and the rest of the tag, href included, is
// consumed up to '>', so the next symbol is the text after it.
TEST(TokenizerTest, LongTagNameIsConsumedAndCut) {
  THtmlReader r;
  Syms s = Symbols(r, "<" + std::string(400, 'b') + " href=x>after");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].Symbol, symUnknownTag);
  EXPECT_EQ(s[0].Token, std::string(150, 'B'));
  EXPECT_EQ(s[1], (TSym{symText, "after"}));
}

TEST(TokenizerTest, TokenWrittenByABuilderIsCut) {
  THtmlReader r;
  // SetToken applies the same limit as the tokenizer: 300 characters are cut to kMaxToken.
  r.SetToken(std::string(300, 'x'));
  EXPECT_EQ(r.Token(), std::string(THtmlReader::kMaxToken, 'x'));
}

TEST(TokenizerTest, PreformattedKeepsBlanksAndLineEnds) {
  THtmlReader r;
  Open(r, "a  b\r\nc");
  // When InPreformatted is set, blanks are kept as written and CR LF becomes a single CR.
  r.InPreformatted = true;
  r.NextSymbol();
  EXPECT_EQ(r.Symbol, symText);
  EXPECT_EQ(r.Token(), "a  b\rc");
}

// After the end, NextSymbol keeps giving symEndOfInput, so a loop that overshoots by a call still
// stops.
TEST(TokenizerTest, EndOfInputRepeats) {
  THtmlReader r;
  Open(r, "x");
  r.NextSymbol();
  for (int i = 0; i < 3; ++i) {
    r.NextSymbol();
    EXPECT_EQ(r.Symbol, symEndOfInput);
  }
}

// HeadingLevel is preset to 9, so each case shows that the tag overwrites it. H7 and a bare H give
// 0, a digit after a blank still counts, and HR resets the level to 0. The second NextSymbol must
// reach the end, which shows that the digits and attributes were consumed with the tag.
TEST(TokenizerTest, HeadingLevels) {
  struct {
    const char* Input;
    THtmlSymbol Symbol;
    int Level;
  } cases[] = {
      {"<h1>", symH, 1}, {"<H6 align=center>", symH, 6}, {"<h7>", symH, 0},
      {"</h2>", symEndH, 2}, {"<h>", symH, 0}, {"<h 3>", symH, 3}, {"<hr>", symHR, 0},
  };
  for (const auto& c : cases) {
    THtmlReader r;
    Open(r, c.Input);
    r.HeadingLevel = 9;
    r.NextSymbol();
    EXPECT_EQ(r.Symbol, c.Symbol) << c.Input;
    EXPECT_EQ(r.HeadingLevel, c.Level) << c.Input;
    r.NextSymbol();
    EXPECT_EQ(r.Symbol, symEndOfInput) << c.Input << ": the digit belongs to the tag";
  }
}

// SpaceAdded is preset to true. Text, entities and tags such as BR, IMG, H2, TABLE and SELECT
// clear it. B, P, /P and a stray '>' leave it set.
TEST(TokenizerTest, SpaceAddedClearedOnlyByContent) {
  struct {
    const char* Input;
    bool StillSet;
  } cases[] = {
      {"<b>", true},   {"</p>", true},    {"<p>", true},       {"x", false},
      {"&amp;", false}, {"<br>", false},  {"<img src=a>", false}, {"<h2>", false},
      {"<table>", false}, {"<select>", false}, {">", true},
  };
  for (const auto& c : cases) {
    THtmlReader r;
    Open(r, c.Input);
    r.SpaceAdded = true;
    r.NextSymbol();
    EXPECT_EQ(r.SpaceAdded, c.StillSet) << c.Input;
  }
}

// --- attributes -----------------------------------------------------------

struct TAttr {
  // Symbol is an int so that it can hold attribute codes as well as symUnknownAttribute.
  int Symbol;
  int32_t Number;
  std::string Text;
  friend bool operator==(const TAttr&, const TAttr&) = default;
};

// The printer gives gtest readable failure messages for lists of attributes.
std::ostream& operator<<(std::ostream& os, const TAttr& a) {
  return os << "{" << a.Symbol << ", " << a.Number << ", \"" << a.Text << "\"}";
}

struct TAttrCase {
  const char* Name;
  std::string Input;
  int TagSymbol;
  std::vector<TAttr> Expected;
};

class TagAttributes : public ::testing::TestWithParam<TAttrCase> {};

TEST_P(TagAttributes, AreRead) {
  THtmlReader r;
  Open(r, GetParam().Input);
  r.NextSymbol();
  EXPECT_EQ(r.Symbol, GetParam().TagSymbol);
  std::vector<TAttr> got;
  // The attributes are copied in list order, so the expected vectors also fix their order.
  for (int i = 0; i < r.Attributes.Count(); ++i) {
    TAttribute* a = r.Attributes.Items(i);
    got.push_back({a->Symbol, a->Number, a->Text});
  }
  EXPECT_EQ(got, GetParam().Expected);
}

// Quoted values decode entities, drop line ends and comments, are trimmed, and keep their case.
// Number is taken only when the whole value parses, with a trailing '%' dropped. Hex values wrap,
// so $FFFFFFFF gives -1, and overflow gives 0. Unquoted numeric values join "50 %" into 50% and
// are upper-cased, as in 50PX. BORDER without a value, or with a word, gives 1. Unknown attributes
// and duplicates are kept in order. An unterminated quote runs to the end of input, '>' included.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagAttributes,
    ::testing::Values(
        TAttrCase{"QuotedEntity", "<img alt=\"a &amp; b\">", symIMG, {{attrALT, 0, "a & b"}}},
        TAttrCase{"QuotedOverTwoLines", "<img alt=\"one\r\ntwo\">", symIMG, {{attrALT, 0, "onetwo"}}},
        TAttrCase{"QuotedTrimmed", "<a href=\"  x y  \">", symA, {{attrHREF, 0, "x y"}}},
        TAttrCase{"SingleQuotes", "<a href='it\"s'>", symA, {{attrHREF, 0, "it\"s"}}},
        TAttrCase{"QuotedKeepsCase", "<a name=\"Inhalt\">", symA, {{attrNAME, 0, "Inhalt"}}},
        TAttrCase{"QuotedPercent", "<td width=\"50%\">", symTD, {{attrWIDTH, 50, "50%"}}},
        TAttrCase{"QuotedInnerPercent", "<td width=\"5%0\">", symTD, {{attrWIDTH, 0, "5%0"}}},
        TAttrCase{"QuotedSignedNumber", "<font size=\"+2\">", symFONT, {{attrSIZE, 2, "+2"}}},
        TAttrCase{"QuotedHexWraps", "<font size=\"$FFFFFFFF\">", symFONT, {{attrSIZE, -1, "$FFFFFFFF"}}},
        TAttrCase{"QuotedOverflowIsZero", "<font size=\"9999999999\">", symFONT,
                  {{attrSIZE, 0, "9999999999"}}},
        TAttrCase{"QuotedCommentRemoved", "<img alt=\"a<!-- c -->b\">", symIMG, {{attrALT, 0, "ab"}}},
        TAttrCase{"NumberPercent", "<td width=50%>", symTD, {{attrWIDTH, 50, "50%"}}},
        TAttrCase{"NumberBlankPercent", "<td width=50 %>", symTD, {{attrWIDTH, 50, "50%"}}},
        TAttrCase{"NumberWithLetters", "<td width=50px>", symTD, {{attrWIDTH, 0, "50PX"}}},
        TAttrCase{"NumberNegative", "<td width=-5>", symTD, {{attrWIDTH, -5, "-5"}}},
        TAttrCase{"NumberSignOnly", "<td width=->", symTD, {{attrWIDTH, 0, "-"}}},
        TAttrCase{"NumberMinInt", "<td width=-2147483648>", symTD,
                  {{attrWIDTH, INT32_MIN, "-2147483648"}}},
        TAttrCase{"BorderWithoutValue", "<table border>", symTABLE, {{attrBORDER, 1, ""}}},
        TAttrCase{"BorderWithWord", "<table border=thick>", symTABLE, {{attrBORDER, 1, "thick"}}},
        TAttrCase{"BorderWithNumber", "<table border=0>", symTABLE, {{attrBORDER, 0, "0"}}},
        TAttrCase{"BareEmptyValue", "<a href=>", symA, {{attrHREF, 0, ""}}},
        TAttrCase{"BareValueKeepsCase", "<a href=Hilfe.htm#Top>", symA, {{attrHREF, 0, "Hilfe.htm#Top"}}},
        TAttrCase{"BlanksAroundEquals", "<img src = a.gif>", symIMG, {{attrSRC, 0, "a.gif"}}},
        TAttrCase{"UnknownAttributeKeptWithValue", "<a class=x href=y>", symA,
                  {{symUnknownAttribute, 0, "x"}, {attrHREF, 0, "y"}}},
        TAttrCase{"DuplicatesKept", "<p align=left align=right>", symP,
                  {{attrALIGN, 0, "left"}, {attrALIGN, 0, "right"}}},
        TAttrCase{"TextAttributeIs70", "<body text=black>", symBODY, {{attrTEXT, 0, "black"}}},
        TAttrCase{"HttpEquiv", "<meta http-equiv=refresh>", symMETA, {{attrHTTPEQUIV, 0, "refresh"}}},
        TAttrCase{"UnterminatedQuoteRunsToEnd", "<a href=\"x>y", symA, {{attrHREF, 0, "x>y"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The attributes of <b class=x> and </p align=left> never replace the list built for <p
// align=center>. That list stays through the text that follows, until a kept tag without
// attributes clears it.
TEST(TokenizerAttributes, DroppedTagKeepsPreviousList) {
  THtmlReader r;
  Open(r, "<p align=center><b class=x></p align=left>t");
  r.NextSymbol();
  ASSERT_EQ(r.Attributes.Count(), 1);
  for (THtmlSymbol expected : {symB, symEndP, symText}) {
    r.NextSymbol();
    EXPECT_EQ(r.Symbol, expected);
    ASSERT_EQ(r.Attributes.Count(), 1);
    EXPECT_EQ(r.Attributes.Items(0)->Text, "center");
  }
  // The source is swapped in with SetSourceBuffer and NextChar rather than Open, because Open's
  // Reset would itself clear the list.
  r.SetSourceBuffer("<hr>", 4);
  r.NextChar();
  r.NextSymbol();
  EXPECT_EQ(r.Attributes.Count(), 0) << "a kept tag without attributes empties the list";
}

// Decoding the entities inside the value must not overwrite the tag's symbol or its token.
TEST(TokenizerAttributes, EntityInValueLeavesTagSymbolAndToken) {
  THtmlReader r;
  Open(r, "<img alt=\"&lt;&#65;\">");
  r.NextSymbol();
  EXPECT_EQ(r.Symbol, symIMG);
  EXPECT_EQ(r.Token(), "IMG");
  EXPECT_EQ(r.Attributes.Items(0)->Text, "<A");
}

// --- TEXTAREA and SCRIPT content -----------------------------------------

class TextAreaContent : public ::testing::TestWithParam<TSymbolCase> {};
// In the TEXTAREA step, blanks are kept and each CR LF gives an empty symEndOfLine. Tags are not
// parsed: "<b" comes back as symUnknownTag in its raw form. The closing tag is matched without
// regard to case and keeps its written spelling, and the '>' is left to the next text run. A long
// tag is cut to 150 characters counting the '<', and the rest of its name is dropped.
TEST_P(TextAreaContent, Yields) {
  EXPECT_EQ(Symbols(GetParam().Input, TStep::TextArea), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TextAreaContent,
    ::testing::Values(
        TSymbolCase{"BlanksAndLines", "a  b\r\n\r\nc",
                    {{symText, "a  b"}, {symEndOfLine, ""}, {symEndOfLine, ""}, {symText, "c"}}},
        TSymbolCase{"BoldTag", "<b>x", {{symUnknownTag, "<b"}, {symText, ">x"}}},
        TSymbolCase{"Entity", "a&lt;b", {{symText, "a"}, {symText, "<"}, {symText, "b"}}},
        TSymbolCase{"Closing", "x</textarea>",
                    {{symText, "x"}, {symEndTEXTAREA, "</textarea"}, {symText, ">"}}},
        TSymbolCase{"ClosingWithBlank", "</TextArea >",
                    {{symEndTEXTAREA, "</TextArea"}, {symText, " >"}}},
        TSymbolCase{"ClosingAtEndOfInput", "x</TEXTAREA", {{symText, "x"}, {symEndTEXTAREA, "</TEXTAREA"}}},
        TSymbolCase{"LongTagCut", "<" + std::string(300, 'q') + " z",
                    {{symUnknownTag, "<" + std::string(149, 'q')}, {symText, " z"}}},
        TSymbolCase{"Run250", std::string(250, 'x'),
                    {{symText, std::string(100, 'x')},
                     {symText, std::string(100, 'x')},
                     {symText, std::string(50, 'x')}}}),
    NameOf);

class ScriptContent : public ::testing::TestWithParam<TSymbolCase> {};
TEST_P(ScriptContent, Yields) {
  EXPECT_EQ(Symbols(GetParam().Input, TStep::Script), GetParam().Expected);
}
// In the SCRIPT step, the closing tag is recognised only when "</script>" is written with no blank
// before the '>', and it takes the '>' with it. At most seven characters after '<' are read, so
// "</scripts>" gives "</script" and then "s>". Entities stay literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptContent,
    ::testing::Values(
        TSymbolCase{"Closing", "a<b;</script>c",
                    {{symText, "a"}, {symUnknownTag, "<b"}, {symText, ";"},
                     {symEndSCRIPT, "</script>"}, {symText, "c"}}},
        TSymbolCase{"NoEntities", "&amp; x", {{symText, "&amp; x"}}},
        TSymbolCase{"ClosingWithBlankNotRecognised", "x</script >y</SCRIPT>",
                    {{symText, "x"}, {symUnknownTag, "</script"}, {symText, " >y"},
                     {symEndSCRIPT, "</SCRIPT>"}}},
        TSymbolCase{"AtMostSevenAfterLessThan", "</scripts>",
                    {{symUnknownTag, "</script"}, {symText, "s>"}}},
        TSymbolCase{"LineEnds", "a\r\nb", {{symText, "a"}, {symEndOfLine, ""}, {symText, "b"}}}),
    NameOf);

TEST(ScriptContentTest, InScriptKeepsCommentText) {
  THtmlReader r;
  Open(r, "");
  // Open runs Reset first, so InScript is set afterwards and the source is then loaded directly.
  // With the flag set, "<!--" is not stripped: the '<' comes back alone and the rest as text.
  r.InScript = true;
  r.SetSourceBuffer("<!-- x -->", 10);
  r.NextChar();
  Syms got;
  for (r.NextScriptSymbol(); r.Symbol != symEndOfInput; r.NextScriptSymbol())
    got.push_back({r.Symbol, std::string(r.Token())});
  EXPECT_EQ(got, (Syms{{symUnknownTag, "<"}, {symText, "!-- x -->"}}));
}

// TextToInt allows leading blanks but no trailing ones, and takes a sign and a '$' for hex, so
// "-$10" gives -16. Hex up to $FFFFFFFF wraps, so $80000000 gives INT32_MIN. Decimal overflow, an
// empty string, a bare sign and 0x all fail.
TEST(TextToIntTest, ClassLibraryRules) {
  struct {
    const char* Text;
    bool Ok;
    int32_t Value;
  } cases[] = {
      {"0", true, 0},          {"  42", true, 42},        {"-17", true, -17},
      {"+5", true, 5},         {"$ff", true, 255},        {"-$10", true, -16},
      {"$80000000", true, INT32_MIN}, {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"$100000000", false, 0},
      {"", false, 0},          {"-", false, 0},           {"$", false, 0},
      {"12 ", false, 0},       {"1e3", false, 0},         {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    // v starts at 12345 and is compared only when the call succeeds, so these cases do not pin
    // what a failed call leaves in v.
    int32_t v = 12345;
    EXPECT_EQ(TextToInt(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
  }
}

}  // namespace
}  // namespace hv::test
