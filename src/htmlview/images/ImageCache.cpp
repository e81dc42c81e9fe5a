/*
 * A name-keyed list of cached pictures and masks. Each TBitmapItem counts its users (UseCount) and
 * the purges since its last use (Age). TakeImage and AddObject add a user and reset the age, and
 * ReleaseImage takes a user away. AgeAndPurge, SetCacheLimit and PurgeUnused free entries that
 * have no users left. Lookups ignore case through CompareText, using binary search while the list
 * is sorted and a linear walk otherwise.
 */
#include "htmlview/images/ImageCache.h"

#include <algorithm>

#include "platform/gfx/Bitmap.h"
#include "platform/sys/Ansi.h"

namespace hv {

TBitmapItem::TBitmapItem(std::unique_ptr<plat::TPersistent> image, std::unique_ptr<plat::TBitmap> mask,
                         TTransparency transparency)
    : Transparency(transparency), CachedImage(std::move(image)), CachedMask(std::move(mask)) {}

TBitmapItem::~TBitmapItem() = default;

// Bytes are compared after AnsiUpperChar, as unsigned values; a prefix sorts first, so "ab"
// against "ABC" gives -1.
int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(plat::AnsiUpperChar(a[i]));
    auto cb = static_cast<unsigned char>(plat::AnsiUpperChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

TStringBitmapList::~TStringBitmapList() { Clear(); }

// The stable sort keeps entries with equal keys in their insertion order; turning sorting off
// leaves the order as it is.
void TStringBitmapList::SetSorted(bool value) {
  if (value == IsSorted) return;
  if (value)
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TEntry& a, const TEntry& b) { return CompareText(a.Key, b.Key) < 0; });
  IsSorted = value;
}

TBitmapItem* TStringBitmapList::Item(int index) const { return dynamic_cast<TBitmapItem*>(Objects(index)); }

// Needs Entries sorted by CompareText; gives the first index whose key is not less than Key, or
// Count when there is none.
size_t TStringBitmapList::LowerBound(std::string_view key) const {
  auto it = std::lower_bound(Entries.begin(), Entries.end(), key,
                             [](const TEntry& e, std::string_view k) { return CompareText(e.Key, k) < 0; });
  return size_t(it - Entries.begin());
}

int TStringBitmapList::AddObject(std::string_view key, std::unique_ptr<plat::TObject>&& object) {
  // Two fetches of one name may both miss and both load; a second entry would
  // split the users between two counts that taking and releasing cannot tell
  // apart, so the later picture gives way to the cached one.
  const int present = IndexOf(key);
  if (present >= 0) {
    auto* item = dynamic_cast<TBitmapItem*>(Entries[size_t(present)].Object.get());
    if (item && dynamic_cast<TBitmapItem*>(object.get())) {
      item->Age = 0;
      ++item->UseCount;
      // The new picture is freed, and the index returned names the cached entry.
      if (object.get() != item) object.reset();
      return present;
    }
  }
  size_t at = Entries.size();
  if (IsSorted) {
    at = LowerBound(key);
    while (at < Entries.size() && CompareText(Entries[at].Key, key) == 0) ++at;
  }
  // Whatever may throw comes before the object is taken.
  std::string name(key);
  // Growing ahead of time leaves room, so the insert that takes the object need not allocate.
  if (Entries.size() == Entries.capacity()) Entries.reserve(std::max<size_t>(16, 2 * Entries.size()));
  auto* item = dynamic_cast<TBitmapItem*>(object.get());
  Entries.insert(Entries.begin() + long(at), TEntry{std::move(name), std::move(object)});
  // The adder counts as a user, just as it does when a duplicate is met.
  if (item) ++item->UseCount;
  return int(at);
}

int TStringBitmapList::IndexOf(std::string_view key) const {
  if (IsSorted) {
    size_t at = LowerBound(key);
    return at < Entries.size() && CompareText(Entries[at].Key, key) == 0 ? int(at) : -1;
  }
  for (size_t i = 0; i < Entries.size(); ++i)
    if (CompareText(Entries[i].Key, key) == 0) return int(i);
  return -1;
}

void TStringBitmapList::Delete(int index) {
  // Out of the list before it is freed, so nothing finds it half gone.
  std::unique_ptr<plat::TObject> object = std::move(Entries.at(size_t(index)).Object);
  Entries.erase(Entries.begin() + index);
}

void TStringBitmapList::Clear() {
  std::vector<TEntry> entries;
  // Swapping into a local empties the list before the entries are freed at the end of the scope.
  entries.swap(Entries);
}

// Resets the age and adds a user; each take needs a ReleaseImage under the same name. Null for an
// entry that holds no TBitmapItem.
plat::TPersistent* TStringBitmapList::TakeImage(int index) {
  TBitmapItem* item = Item(index);
  if (!item) return nullptr;
  item->Age = 0;
  ++item->UseCount;
  return item->CachedImage.get();
}

// Unknown names are ignored; once the count falls to zero or below, the entry may be purged.
void TStringBitmapList::ReleaseImage(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) return;
  if (TBitmapItem* item = Item(index)) --item->UseCount;
}

void TStringBitmapList::AgeAndPurge() {
  // The walk goes backwards, so an erase never shifts entries still to be visited. With CacheLimit
  // 2, an unused entry is freed on the third call after its last take, when Age reaches 3.
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem* item = Item(i);
    if (!item) continue;
    ++item->Age;
    if (item->Age > CacheLimit && item->UseCount <= 0) Delete(i);
  }
}

void TStringBitmapList::SetCacheLimit(int limit) {
  // Purges against the new limit at once, without aging anything.
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem* item = Item(i);
    if (item && item->Age > limit && item->UseCount <= 0) Delete(i);
  }
  CacheLimit = limit;
}

void TStringBitmapList::PurgeUnused() {
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem* item = Item(i);
    if (item && item->UseCount <= 0) Delete(i);
  }
}

}  // namespace hv
