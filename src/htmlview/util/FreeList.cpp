#include "htmlview/util/FreeList.h"

#include <utility>

namespace hv {

TFreeList::~TFreeList() { FreeAll(); }

void TFreeList::FreeAll() {
  // An item's destructor must not find itself still listed under a freed
  // neighbour, so the list is taken over before anything is freed.
  std::vector<plat::TObject*> items;
  items.swap(items_);
  for (plat::TObject* item : items) delete item;  // deleting nil does nothing
}

void TFreeList::Clear() {
  FreeAll();
  std::vector<plat::TObject*>().swap(items_);
}

void CheckListIndex(int Index, int Count) {
  if (Index < 0 || Index >= Count) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TFreeList::Check(int index, int limit) const { CheckListIndex(index, limit); }

int TFreeList::AddOwned(plat::TObject* item) {
  // Most lists of a document hold one to three items, and three pointers
  // take no more heap than one, so the first block is made that size
  // instead of growing by one, two, four.
  if (items_.capacity() == 0) items_.reserve(3);
  items_.push_back(item);
  return Count() - 1;
}

void TFreeList::InsertOwned(int index, plat::TObject* item) {
  Check(index, Count() + 1);
  items_.insert(items_.begin() + index, item);
}

void TFreeList::FreeAt(int index) {
  // Out of the list before it is freed, so its destructor does not find
  // itself listed.
  std::unique_ptr<plat::TObject> item(Items(index));
  items_.erase(items_.begin() + index);
}

int TFreeList::IndexOf(const plat::TObject* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return static_cast<int>(i);
  return -1;
}

void TFreeList::Exchange(int index1, int index2) {
  Check(index1, Count());
  Check(index2, Count());
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TFreeList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  Check(newIndex, Count());
  plat::TObject* item = Items(curIndex);
  items_.erase(items_.begin() + curIndex);
  items_.insert(items_.begin() + newIndex, item);
}

}  // namespace hv
