/*
 * Checks the picture cache keyed by name. A new entry has one user and age 0. ReleaseImage and
 * TakeImage move the user count, and TakeImage also resets the age. AgeAndPurge ages every entry
 * and drops idle ones older than the limit. SetCacheLimit, PurgeUnused, Clear and destruction drop
 * entries at once. Each cached picture is a TTracedImage whose destructor records its name in a
 * set, so each test sees exactly which pictures were freed and when.
 */
#include "htmlview/images/ImageCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/gfx/Bitmap.h"

namespace {

// A picture that records its destruction.
class TTracedImage : public plat::TPersistent {
public:
  // Freed is held by reference, so the set must outlive every picture that writes to it.
  TTracedImage(std::set<std::string>& freed, std::string name) : Freed(freed), Name(std::move(name)) {}
  ~TTracedImage() override { Freed.insert(Name); }
  std::set<std::string>& Freed;
  std::string Name;
};

class ImageCacheTest : public ::testing::Test {
protected:
  // The fixture's cache is sorted before anything is added.
  ImageCacheTest() { Cache.SetSorted(true); }

  // The document's way of caching a freshly loaded picture.
  int AddNew(const std::string& name) {
    // The cache takes ownership of the item and returns the entry's index.
    return Cache.AddObject(
        name, std::make_unique<hv::TBitmapItem>(std::make_unique<TTracedImage>(Freed, name), nullptr, hv::TTransparency::None));
  }
  bool Cached(const std::string& name) const { return Cache.IndexOf(name) >= 0; }

  std::set<std::string> Freed;
  hv::TStringBitmapList Cache;
};

TEST_F(ImageCacheTest, NewEntryHasOneUserAndAgeZero) {
  int i = AddNew("A.GIF");
  ASSERT_NE(Cache.Item(i), nullptr);
  EXPECT_EQ(Cache.Item(i)->UseCount, 1);
  EXPECT_EQ(Cache.Item(i)->Age, 0);
  EXPECT_EQ(Cache.CacheLimit, 4);
}

TEST_F(ImageCacheTest, IdleEntryLivesUntilItIsOlderThanTheLimit) {
  struct Case {
    int Limit;
    int LoadsSurvived;  // loads after which the idle entry is still there
  };
  // Each entry survives exactly Limit purges and goes at the next one. With limit 4, ages 1 to 4
  // are kept and the fifth purge (age 5, above 4) drops it; with limit 0 the first purge drops it.
  const Case cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 5}, {20, 20}};
  for (const Case& c : cases) {
    hv::TStringBitmapList cache;
    cache.SetSorted(true);
    cache.SetCacheLimit(c.Limit);
    std::set<std::string> freed;
    cache.AddObject("PIC", std::make_unique<hv::TBitmapItem>(std::make_unique<TTracedImage>(freed, "PIC"), nullptr, hv::TTransparency::None));
    // The release brings the user count from 1 to 0, and only an idle entry can be purged.
    cache.ReleaseImage("PIC");  // the document that showed it is cleared
    for (int load = 1; load <= c.LoadsSurvived; ++load) {
      cache.AgeAndPurge();
      EXPECT_GE(cache.IndexOf("PIC"), 0) << "limit " << c.Limit << " load " << load;
    }
    cache.AgeAndPurge();
    EXPECT_EQ(cache.IndexOf("PIC"), -1) << "limit " << c.Limit;
    EXPECT_EQ(freed.count("PIC"), 1u);
  }
}

TEST_F(ImageCacheTest, EntryInUseIsNeverDropped) {
  AddNew("SHOWN");
  // A hundred purges age the entry far past any limit, and even a limit of 0 does not drop it
  // while it has a user.
  for (int load = 0; load < 100; ++load) Cache.AgeAndPurge();
  Cache.SetCacheLimit(0);
  EXPECT_TRUE(Cached("SHOWN"));
  EXPECT_TRUE(Freed.empty());
  Cache.ReleaseImage("SHOWN");
  Cache.AgeAndPurge();
  EXPECT_FALSE(Cached("SHOWN"));
}

TEST_F(ImageCacheTest, LoweringTheLimitDropsOldIdleEntriesRaisingDropsNothing) {
  AddNew("OLD");
  AddNew("YOUNG");
  AddNew("BUSY");
  Cache.ReleaseImage("OLD");
  Cache.ReleaseImage("YOUNG");
  for (int i = 0; i < 3; ++i) Cache.AgeAndPurge();  // all three at age 3
  Cache.TakeImage(Cache.IndexOf("YOUNG"));          // age 0, one user
  Cache.ReleaseImage("YOUNG");
  Cache.AgeAndPurge();  // OLD and BUSY 4, YOUNG 1

  // Changing the limit purges at once. At 20 nothing is old enough to go. At 2, OLD goes (idle,
  // age 4), YOUNG stays (age 1), and BUSY stays because it has a user.
  Cache.SetCacheLimit(20);
  EXPECT_EQ(Cache.Count(), 3);
  Cache.SetCacheLimit(2);
  EXPECT_FALSE(Cached("OLD"));
  EXPECT_TRUE(Cached("YOUNG"));
  EXPECT_TRUE(Cached("BUSY"));
  EXPECT_EQ(Cache.CacheLimit, 2);
  EXPECT_EQ(Freed, (std::set<std::string>{"OLD"}));
}

TEST_F(ImageCacheTest, TakingAnEntryMakesItYoungAndCountsTheUser) {
  int i = AddNew("X");
  Cache.AgeAndPurge();
  Cache.AgeAndPurge();
  // Purges age even an entry that is in use.
  ASSERT_EQ(Cache.Item(i)->Age, 2);
  plat::TPersistent* image = Cache.TakeImage(i);
  EXPECT_EQ(static_cast<TTracedImage*>(image)->Name, "X");
  EXPECT_EQ(Cache.Item(i)->Age, 0);
  EXPECT_EQ(Cache.Item(i)->UseCount, 2);
}

TEST_F(ImageCacheTest, NamesDifferingInLetterCaseShareOneEntry) {
  AddNew("BILD.GIF");
  AddNew("ANDERES.GIF");
  // The case-insensitive comparison also treats these single-byte letters as one.
  AddNew("\xC4RGER.GIF");  // A-umlaut
  EXPECT_EQ(Cache.IndexOf("bild.gif"), Cache.IndexOf("BILD.GIF"));
  EXPECT_GE(Cache.IndexOf("Bild.Gif"), 0);
  EXPECT_GE(Cache.IndexOf("\xE4rger.gif"), 0);  // a-umlaut
  // A longer name does not match as a prefix.
  EXPECT_EQ(Cache.IndexOf("BILD.GIFX"), -1);
  // Kept in order, so lookups are binary searches.
  for (int i = 1; i < Cache.Count(); ++i) EXPECT_LT(hv::CompareText(Cache.Strings(i - 1), Cache.Strings(i)), 0);
  // Releasing under a name in a different letter case reaches the same entry.
  Cache.ReleaseImage("bild.gif");
  EXPECT_EQ(Cache.Item(Cache.IndexOf("BILD.GIF"))->UseCount, 0);
}

TEST_F(ImageCacheTest, TwoFetchesOfOneNameShareOneEntryAndTheirCountsBalance) {
  // Both fetches miss before either has added its picture, in either letter case.
  struct Case {
    const char* first;
    const char* second;
  };
  const Case cases[] = {{"BILD.GIF", "BILD.GIF"}, {"BILD.GIF", "bild.gif"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    std::set<std::string> freed;
    hv::TStringBitmapList cache;
    cache.SetSorted(true);
    // With limit 0, any idle entry goes at the next purge, so survival below can only come from
    // the user count.
    cache.SetCacheLimit(0);
    ASSERT_EQ(cache.IndexOf(c.first), -1);
    ASSERT_EQ(cache.IndexOf(c.second), -1);
    const int a = cache.AddObject(c.first, std::make_unique<hv::TBitmapItem>(std::make_unique<TTracedImage>(freed, "first"), nullptr,
                                                               hv::TTransparency::None));
    const int b = cache.AddObject(c.second, std::make_unique<hv::TBitmapItem>(std::make_unique<TTracedImage>(freed, "second"), nullptr,
                                                                hv::TTransparency::None));
    // Adding a name that is already cached returns the existing index and keeps the first picture.
    // The new item's picture is freed, and the entry gains a second user.
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.Count(), 1);
    // The second fetch draws the picture that was cached first; its own is gone.
    EXPECT_EQ(static_cast<TTracedImage*>(cache.Item(b)->CachedImage.get())->Name, "first");
    EXPECT_EQ(freed, (std::set<std::string>{"second"}));
    EXPECT_EQ(cache.Item(a)->UseCount, 2);
    // A third user takes it the ordinary way.
    cache.TakeImage(cache.IndexOf(c.second));
    EXPECT_EQ(cache.Item(a)->UseCount, 3);

    // While one holder is left the picture survives every purge.
    cache.ReleaseImage(c.first);
    cache.ReleaseImage(c.second);
    cache.AgeAndPurge();
    // PurgeUnused also spares an entry that still has one user.
    cache.PurgeUnused();
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Item(0)->UseCount, 1);
    EXPECT_EQ(freed.count("first"), 0u);
    // The last release lets it go.
    cache.ReleaseImage(c.first);
    cache.AgeAndPurge();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(freed, (std::set<std::string>{"first", "second"}));
  }
}

TEST_F(ImageCacheTest, ItemThatGaveBackItsPicturesFreesNothing) {
  auto item = std::make_unique<hv::TBitmapItem>(std::make_unique<TTracedImage>(Freed, "SHOWN"),
                                                std::make_unique<plat::TBitmap>(), hv::TTransparency::BottomLeft);
  // The add did not happen; the picture is still drawn by whoever loaded it.
  std::unique_ptr<plat::TPersistent> image = std::move(item->CachedImage);
  std::unique_ptr<plat::TBitmap> mask = std::move(item->CachedMask);
  item.reset();
  EXPECT_TRUE(Freed.empty());
  EXPECT_EQ(static_cast<TTracedImage*>(image.get())->Name, "SHOWN");
  image.reset();
  mask.reset();
  EXPECT_EQ(Freed, (std::set<std::string>{"SHOWN"}));
}

TEST_F(ImageCacheTest, ReleasingAnUnknownNameDoesNothing) {
  AddNew("A");
  Cache.ReleaseImage("B");
  // An unknown name leaves the other entries' counts alone.
  EXPECT_EQ(Cache.Item(0)->UseCount, 1);
}

TEST_F(ImageCacheTest, PurgeUnusedDropsEveryIdleEntry) {
  AddNew("IDLE");
  AddNew("USED");
  Cache.ReleaseImage("IDLE");
  // PurgeUnused drops idle entries of any age, here age 0, and keeps those in use.
  Cache.PurgeUnused();
  EXPECT_FALSE(Cached("IDLE"));
  EXPECT_TRUE(Cached("USED"));
}

TEST_F(ImageCacheTest, ClearAndDestructionFreeEveryPicture) {
  AddNew("A");
  AddNew("B");
  // Clear frees entries that still have users.
  Cache.Clear();
  EXPECT_EQ(Cache.Count(), 0);
  EXPECT_EQ(Freed, (std::set<std::string>{"A", "B"}));
  std::set<std::string> freed;
  {
    hv::TStringBitmapList cache;
    // This cache is left unsorted, and destroying it still frees its picture.
    cache.AddObject("C", std::make_unique<hv::TBitmapItem>(std::make_unique<TTracedImage>(freed, "C"), nullptr, hv::TTransparency::Gif89));
  }
  EXPECT_EQ(freed, (std::set<std::string>{"C"}));
}

}  // namespace
