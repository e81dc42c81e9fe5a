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

void TFreeList::SetItem(int index, plat::TObject* item) {
  Check(index, Count());
  items_[static_cast<size_t>(index)] = item;
}

int TFreeList::Add(plat::TObject* item) {
  // Most lists of a document hold one to three items, and three pointers
  // take no more heap than one, so the first block is made that size
  // instead of growing by one, two, four.
  if (items_.capacity() == 0) items_.reserve(3);
  items_.push_back(item);
  return Count() - 1;
}

void TFreeList::Insert(int index, plat::TObject* item) {
  Check(index, Count() + 1);
  items_.insert(items_.begin() + index, item);
}

void TFreeList::Delete(int index) {
  Check(index, Count());
  items_.erase(items_.begin() + index);
}

void TFreeList::FreeAt(int index) {
  plat::TObject* item = Items(index);
  Delete(index);
  delete item;
}

int TFreeList::Remove(plat::TObject* item) {
  int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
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
