#pragma once
// An owning list of objects, so the viewer has one place where list members
// are freed (front to back, on Clear and in the destructor).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/Exceptions.h"
#include "platform/gfx/Object.h"

namespace hv {

// "List index out of bounds (n)"
class EListError : public plat::Exception {
  using plat::Exception::Exception;
};

// Throws EListError when Index lies outside 0..Count-1; lists that hold
// their items by value check with it too.
void CheckListIndex(int Index, int Count);

class TFreeList {
 public:
  TFreeList() = default;
  virtual ~TFreeList();
  TFreeList(const TFreeList&) = delete;
  TFreeList& operator=(const TFreeList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  // In the header: layout and measuring read items in their innermost loops.
  plat::TObject* Items(int index) const {
    if (index < 0 || index >= Count()) Check(index, Count());
    return items_[static_cast<size_t>(index)];
  }
  plat::TObject* First() const { return Items(0); }
  plat::TObject* Last() const { return Items(Count() - 1); }

  // The list becomes the item's owner; a failed insertion still frees it.
  template <typename T>
  int Add(std::unique_ptr<T> item) {
    const int at = AddOwned(item.get());
    item.release();
    return at;
  }
  template <typename T>
  void Insert(int index, std::unique_ptr<T> item) {
    InsertOwned(index, item.get());
    item.release();
  }
  // Builds the item in place; the list owns it from the start.
  template <typename T, typename... Args>
  T& Emplace(Args&&... args) {
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *item;
    Add(std::move(item));
    return made;
  }
  // Removes and frees.
  void FreeAt(int index);
  int IndexOf(const plat::TObject* item) const;
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);

  // Deletes the items front to back and releases the storage as well.
  virtual void Clear();

 protected:
  // Typed access for lists whose items are all of one class.
  template <typename T>
  T* ItemAs(int index) const { return static_cast<T*>(Items(index)); }

 private:
  // Only the owning calls above hand items in, so every item listed is the
  // list's to free.
  int AddOwned(plat::TObject* item);
  void InsertOwned(int index, plat::TObject* item);
  void FreeAll();
  // Throws when index lies outside 0..limit-1.
  void Check(int index, int limit) const;
  std::vector<plat::TObject*> items_;
};

}  // namespace hv
