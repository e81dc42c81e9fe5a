#pragma once
// String lists: TStrings (the interface of lines with an object each) and
// TStringList (a stored list, optionally sorted without regard to case).
#include <string>
#include <vector>

#include "platform/gfx/Object.h"

namespace plat {

class TStrings : public TPersistent {
 public:
  virtual int Count() const = 0;
  virtual const std::string& Strings(int i) const = 0;
  virtual void Put(int i, const std::string& s) = 0;
  virtual TObject* Objects(int i) const = 0;
  virtual void PutObject(int i, TObject* o) = 0;
  virtual void Insert(int i, const std::string& s) = 0;
  virtual void Delete(int i) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* o);
  virtual int IndexOf(const std::string& s) const;  // without regard to case
  int IndexOfObject(const TObject* o) const;
  // Lines joined with CR LF, each line ended; setting splits at CR LF, LF or CR.
  std::string Text() const;
  void SetText(const std::string& t);
  void AddStrings(const TStrings& other);
  void Assign(const TPersistent* Source) override;
  // Calls to change the list in bulk; OnChange fires once at the end.
  void BeginUpdate();
  void EndUpdate();
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void Changed();
  void Changing();
  int updateCount_ = 0;
};

class TStringList : public TStrings {
 public:
  enum TDuplicates { dupIgnore, dupAccept, dupError };
  TStringList() = default;
  int Count() const override { return static_cast<int>(items_.size()); }
  const std::string& Strings(int i) const override;
  void Put(int i, const std::string& s) override;
  TObject* Objects(int i) const override;
  void PutObject(int i, TObject* o) override;
  void Insert(int i, const std::string& s) override;
  void Delete(int i) override;
  void Clear() override;
  int Add(const std::string& s) override;
  int IndexOf(const std::string& s) const override;
  // Binary search of a sorted list: true and the index when found, else the insert place.
  bool Find(const std::string& s, int& index) const;
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  TDuplicates Duplicates = dupIgnore;
  void Sort();

 private:
  struct Item {
    std::string s;
    TObject* o = nullptr;
  };
  void Check(int i) const;
  std::vector<Item> items_;
  bool sorted_ = false;
};

// Thrown for an index outside a list ("List index out of bounds (n)").
class EStringListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace plat
