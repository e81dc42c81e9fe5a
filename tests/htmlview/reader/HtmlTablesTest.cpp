// The keyword tables and the attribute list.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "htmlview/reader/Attributes.h"
#include "htmlview/reader/HtmlTables.h"

namespace hv {
namespace {

// Every row of the tag table must round-trip through LookupTag for both its start and its end
// code, and every name must fit within kMaxKeywordLength. A row whose end code is symUnknownTag is
// a tag with no end form, such as BR, LI and IMG below. Exactly 16 such rows are expected, so
// adding or removing one changes this count.
TEST(HtmlTables, EveryTagNameFindsItsCodes) {
  int startOnly = 0;
  for (const TTagEntry& t : TagTable()) {
    EXPECT_LE(t.Name.size(), size_t(kMaxKeywordLength));
    EXPECT_EQ(LookupTag(t.Name, false), t.Start) << t.Name;
    EXPECT_EQ(LookupTag(t.Name, true), t.End) << t.Name;
    if (t.End == symUnknownTag) ++startOnly;
  }
  EXPECT_EQ(startOnly, 16);
}

// Lookup is exact: lower-case names, names that only begin with a known tag, and the empty name
// all miss. Asking for the end form of a tag that has none gives symUnknownTag. SELECTED and WRAP
// also resolve here, with codes equal to their attribute codes.
TEST(HtmlTables, TagLookup) {
  struct {
    const char* Name;
    bool End;
    THtmlSymbol Expected;
  } cases[] = {
      {"TABLE", false, symTABLE},  {"TABLE", true, symEndTABLE}, {"H", true, symEndH},
      {"BR", true, symUnknownTag}, {"LI", true, symUnknownTag},  {"IMG", true, symUnknownTag},
      {"SELECTED", false, symSELECTED}, {"WRAP", false, symWRAP}, {"TR", true, symEndTR},
      {"table", false, symUnknownTag},  // the reader upper-cases before looking up
      {"TABLES", false, symUnknownTag}, {"", false, symUnknownTag},
      {"BLOCKQUOTEXYZ", false, symUnknownTag},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupTag(c.Name, c.End), c.Expected) << c.Name << c.End;
}

TEST(HtmlTables, AttributeLookup) {
  std::set<std::string_view> seen;
  for (const TAttributeEntry& a : AttributeTable()) {
    EXPECT_EQ(LookupAttribute(a.Name), a.Code) << a.Name;
    seen.insert(a.Name);
  }
  EXPECT_EQ(seen.size(), AttributeTable().size() - 1) << "only VALUE is listed twice";
  EXPECT_EQ(LookupAttribute("VALUE"), attrVALUE);
  EXPECT_EQ(LookupAttribute("VALUE"), 95);
  // TEXT comes back as symText, which is the same number as attrTEXT.
  EXPECT_EQ(LookupAttribute("TEXT"), symText);
  EXPECT_EQ(LookupAttribute("HTTP-EQUIV"), attrHTTPEQUIV);
  // CLASS has no row. Attribute lookup is case-sensitive, so the lower-case href misses as well.
  EXPECT_EQ(LookupAttribute("CLASS"), symUnknownAttribute);
  EXPECT_EQ(LookupAttribute("href"), symUnknownAttribute);
}

// The table must hold exactly 100 entries. From index 4 on, the characters run without gaps: index
// 4 gives 160 (nbsp) and index 99 gives 255 (yuml). Names are case-sensitive, so Auml and auml
// differ and Amp and AMP miss. A miss returns -1.
TEST(HtmlTables, EntityLookup) {
  ASSERT_EQ(EntityTable().size(), 100u);
  for (size_t k = 4; k < EntityTable().size(); ++k)
    EXPECT_EQ(EntityTable()[k].Char, k + 156) << "entry " << k + 1 << " gives character k + 155";
  struct {
    const char* Name;
    int Char;
  } cases[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"nbsp", 160},
      {"frac14", 188}, {"yuml", 255}, {"Auml", 196}, {"auml", 228}, {"szlig", 223},
      {"Amp", -1}, {"AMP", -1}, {"apos", -1}, {"", -1}, {"ntildex", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupEntity(c.Name), c.Char) << c.Name;
}

// The tokenizer symbols and the attribute codes share one number space, so these pairs must stay
// equal.
TEST(HtmlTables, SymbolsThatShareACode) {
  EXPECT_EQ(int(symText), int(attrTEXT));
  EXPECT_EQ(int(symSELECTED), int(attrSELECTED));
  EXPECT_EQ(int(symWRAP), int(attrWRAP));
  EXPECT_EQ(int(symEndOfLine), 172);
}

// FindAttribute returns the earliest match in insertion order, so of the two ALIGN entries the
// first one written wins.
TEST(AttributeList, FindAttributeReturnsFirstWritten) {
  TAttributeList list;
  list.Emplace<TAttribute>(attrSRC, 0, "a.gif");
  list.Emplace<TAttribute>(attrALIGN, 0, "left");
  list.Emplace<TAttribute>(attrALIGN, 0, "right");
  TAttribute* found = nullptr;
  ASSERT_TRUE(list.FindAttribute(attrALIGN, found));
  EXPECT_EQ(found->Text, "left");
  EXPECT_FALSE(list.FindAttribute(attrHREF, found));
  EXPECT_EQ(found->Text, "left") << "a miss leaves the out parameter alone";
}

// On an empty list FindAttribute returns false and does not touch the pointer, so callers must
// test the result before using it.
TEST(AttributeList, EmptyListLeavesOutParameter) {
  TAttributeList list;
  TAttribute sentinel(attrHREF, 7, "x");
  TAttribute* found = &sentinel;
  EXPECT_FALSE(list.FindAttribute(attrHREF, found));
  EXPECT_EQ(found, &sentinel);
}

// Every way into an owning list hands ownership over: a bare pointer, whose
// owner the list cannot know, is refused at compile time.
template <typename List>
concept TakesBarePointers = requires(List& list, plat::TObject* item) { list.Add(item); } ||
                            requires(List& list, plat::TObject* item) { list.Insert(0, item); } ||
                            requires(List& list, plat::TObject* item) { list.SetItem(0, item); };
static_assert(!TakesBarePointers<TFreeList>);
static_assert(!TakesBarePointers<TAttributeList>);
// This positive check shows that the concept above is not false for every call: handing over a
// unique_ptr compiles.
static_assert(requires(TFreeList& list) { list.Add(std::make_unique<TAttribute>(attrSRC, 0, "")); });

// An object that counts its destruction and records the order.
struct TCounted : plat::TObject {
  TCounted(std::vector<int>& log, int id) : Log(log), Id(id) {}
  ~TCounted() override { Log.push_back(Id); }
  // Log is held by reference, so the vector must outlive every TCounted that writes to it.
  std::vector<int>& Log;
  int Id;
};

// Null entries take up slots, but Clear skips them and frees the others in index order, giving 1,
// 2, 3. Clear also drops the capacity to 0, and the list can be filled again afterwards.
TEST(FreeList, ClearFreesInOrderSkippingNil) {
  std::vector<int> log;
  TFreeList list;
  list.Emplace<TCounted>(log, 1);
  list.Add(std::unique_ptr<TCounted>());
  list.Emplace<TCounted>(log, 2);
  list.Add(std::unique_ptr<TCounted>());
  list.Emplace<TCounted>(log, 3);
  list.Clear();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  list.Emplace<TCounted>(log, 4);  // usable again
  EXPECT_EQ(list.Count(), 1);
}

// An item that, as it is freed, notes whether its list still holds it.
struct TLooksBack : plat::TObject {
  TLooksBack(const TFreeList& list, std::vector<int>& seen) : List(list), Seen(seen) {}
  // IndexOf gives -1 once the item is no longer in the list. That is the value the test expects
  // from every destructor.
  ~TLooksBack() override { Seen.push_back(List.IndexOf(this)); }
  const TFreeList& List;
  std::vector<int>& Seen;
};

// FreeAt(2) and then FreeAt(0) free two items. Leaving the block destroys the list, which frees
// the other two. All four record -1. Clear on the second list adds a fifth -1.
TEST(FreeList, EachItemIsOutOfTheListBeforeItIsFreed) {
  std::vector<int> seen;
  {
    TFreeList list;
    for (int i = 0; i < 4; ++i) {
      TLooksBack& made = list.Emplace<TLooksBack>(list, seen);
      // Emplace appends the new item at the end and returns a reference to it.
      EXPECT_EQ(&made, list.Last());
    }
    list.FreeAt(2);
    list.FreeAt(0);
    EXPECT_EQ(list.Count(), 2);
  }
  EXPECT_EQ(seen, (std::vector<int>{-1, -1, -1, -1}));
  TFreeList cleared;
  cleared.Emplace<TLooksBack>(cleared, seen);
  cleared.Clear();
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.back(), -1);
}

// Insert(0) puts id 2 in front, so the list reads [2, 1, 3], and FreeAt(1) frees only id 1. After
// the failed Insert the temporary unique_ptr frees id 4. Leaving the block then frees ids 2 and 3
// in index order, which gives 1, 4, 2, 3.
TEST(FreeList, TakesOwnersItemsAndFreesOneAtAnIndex) {
  std::vector<int> log;
  {
    TFreeList list;
    list.Add(std::make_unique<TCounted>(log, 1));
    list.Insert(0, std::make_unique<TCounted>(log, 2));
    list.Add(std::make_unique<TCounted>(log, 3));
    list.FreeAt(1);
    EXPECT_EQ(log, (std::vector<int>{1}));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(static_cast<TCounted*>(list.Items(0))->Id, 2);
    EXPECT_EQ(static_cast<TCounted*>(list.Items(1))->Id, 3);
    EXPECT_THROW(list.FreeAt(2), EListError);
    // A place that does not exist: the list refuses, and the item is freed
    // by its owner still.
    EXPECT_THROW(list.Insert(5, std::make_unique<TCounted>(log, 4)), EListError);
    EXPECT_EQ(log, (std::vector<int>{1, 4}));
  }
  EXPECT_EQ(log, (std::vector<int>{1, 4, 2, 3}));
}

// Items and FreeAt accept only 0 to Count()-1. Insert also accepts Count(), which appends, and it
// takes a null pointer, so the count rises to 2.
TEST(FreeList, IndexOutOfBoundsRaises) {
  std::vector<int> log;
  TFreeList list;
  EXPECT_THROW(list.Items(0), EListError);
  list.Emplace<TCounted>(log, 1);
  EXPECT_THROW(list.Items(1), EListError);
  EXPECT_THROW(list.Items(-1), EListError);
  EXPECT_THROW(list.FreeAt(1), EListError);
  EXPECT_NO_THROW(list.Insert(1, std::unique_ptr<TCounted>()));
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace hv
