#pragma once
// Decoded pictures kept across page loads, so going back and forth between
// help pages does not decode the same files again. Names compare without
// case; unused pictures are freed after a few loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "htmlview/images/Transparency.h"
#include "platform/gfx/Object.h"

namespace plat {
class TBitmap;
}

namespace hv {

// One cache entry; it owns the picture and its mask.
class TBitmapItem : public plat::TObject {
public:
  // Image is a TBitmap or a TGIFImage; Mask (white = transparent) may be null.
  TBitmapItem(std::unique_ptr<plat::TPersistent> image, std::unique_ptr<plat::TBitmap> mask,
              TTransparency transparency);
  ~TBitmapItem() override;
  TBitmapItem(const TBitmapItem&) = delete;
  TBitmapItem& operator=(const TBitmapItem&) = delete;

  int Age = 0;
  int UseCount = 0;
  TTransparency Transparency;
  std::unique_ptr<plat::TPersistent> CachedImage;
  std::unique_ptr<plat::TBitmap> CachedMask;  // the document may set it later (an image asked for with TRANSP)
};

class TStringBitmapList {
public:
  TStringBitmapList() = default;
  ~TStringBitmapList();
  TStringBitmapList(const TStringBitmapList&) = delete;
  TStringBitmapList& operator=(const TStringBitmapList&) = delete;

  // How many purges an unused picture survives before it is freed.
  int CacheLimit = 4;

  bool Sorted() const { return IsSorted; }
  void SetSorted(bool value);

  int Count() const { return int(Entries.size()); }
  const std::string& Strings(int index) const { return Entries.at(size_t(index)).Key; }
  plat::TObject* Objects(int index) const { return Entries.at(size_t(index)).Object.get(); }
  // The entry as a cache item, or null for an object of another kind.
  TBitmapItem* Item(int index) const;

  // Adds Key with Object, which the list then owns; a TBitmapItem gains one
  // user. There is one entry per name: when Key is cached already, that entry
  // gains the user (and is young again) and Object is freed, so the caller
  // takes the picture from the entry at the returned index. When the list
  // cannot grow it throws and Object stays the caller's, untouched.
  int AddObject(std::string_view key, std::unique_ptr<plat::TObject>&& object);
  // Index of Key (letter case ignored), or -1.
  int IndexOf(std::string_view key) const;
  // Removes the entry and frees its object.
  void Delete(int index);
  // Drops all pictures, in use or not (at shutdown).
  void Clear();

  // The entry's picture; the entry becomes young and gains one user.
  plat::TPersistent* TakeImage(int index);
  // One user less for the entry of Name, when there is one; nothing is freed.
  void ReleaseImage(std::string_view name);
  // One document load has passed: every entry ages, old idle ones are dropped.
  void AgeAndPurge();
  // A new limit; idle entries older than it are dropped at once.
  void SetCacheLimit(int limit);
  // Drops every idle entry, whatever its age.
  void PurgeUnused();

private:
  struct TEntry {
    std::string Key;
    std::unique_ptr<plat::TObject> Object;
  };
  // First index whose key is not less than Key.
  size_t LowerBound(std::string_view key) const;
  std::vector<TEntry> Entries;
  bool IsSorted = false;
};

// Compares like the string list: letters of the code page without case.
int CompareText(std::string_view a, std::string_view b);

}  // namespace hv
