/*
 * Keeps a list of lines, each paired with an object pointer, and matches text without regard to
 * case. TStrings builds adding, searching, whole-text conversion and copying from its abstract
 * members, which TStringList implements over a vector. Changes are reported through OnChanging and
 * OnChange, which BeginUpdate and EndUpdate hold back so that a bulk change fires each event only
 * once. A sorted TStringList keeps its order by binary search, and Duplicates decides what happens
 * when an equal string is added.
 */
#include "platform/ui/Strings.h"

#include <algorithm>

#include "platform/sys/Ansi.h"

namespace plat {

namespace {
// Compares the characters after upper-casing them, then the lengths, so a prefix sorts first;
// "abc" against "ABD" gives -1 at 'C' < 'D', and "ab" against "ABC" gives -1 on length.
int CompareText(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = static_cast<unsigned char>(AnsiUpperChar(a[i]));
    int y = static_cast<unsigned char>(AnsiUpperChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
}  // namespace

int TStrings::Add(const std::string& s) {
  int i = Count();
  Insert(i, s);
  return i;
}

// Goes through the virtual Add, so on a sorted list the object lands at the sorted index; under
// dupIgnore that is the existing entry, whose object is overwritten.
int TStrings::AddObject(const std::string& s, TObject* o) {
  int i = Add(s);
  PutObject(i, o);
  return i;
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareText(Strings(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* o) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == o) return i;
  return -1;
}

std::string TStrings::Text() const {
  std::string t;
  for (int i = 0; i < Count(); ++i) {
    t += Strings(i);
    t += "\r\n";
  }
  return t;
}

// Splits at CR LF, LF or CR, and a final break adds no empty line: "a\r\nb\n\nc" gives "a", "b",
// "", "c", while LF CR counts as two breaks.
void TStrings::SetText(const std::string& t) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  while (i < t.size()) {
    size_t j = i;
    while (j < t.size() && t[j] != '\r' && t[j] != '\n') ++j;
    Add(t.substr(i, j - i));
    if (j < t.size() && t[j] == '\r') ++j;
    if (j < t.size() && t[j] == '\n') ++j;
    i = j;
  }
  EndUpdate();
}

void TStrings::AddStrings(const TStrings& other) {
  BeginUpdate();
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Strings(i), other.Objects(i));
  EndUpdate();
}

void TStrings::Assign(const TPersistent* Source) {
  auto* src = dynamic_cast<const TStrings*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  // Without this return, Clear would empty the source before anything was copied.
  if (src == this) return;
  BeginUpdate();
  Clear();
  AddStrings(*src);
  EndUpdate();
}

void TStrings::BeginUpdate() {
  // Only the outermost call fires OnChanging; the matching last EndUpdate fires OnChange once,
  // even if nothing changed.
  if (updateCount_++ == 0 && OnChanging) OnChanging(this);
}

void TStrings::EndUpdate() {
  // An unmatched EndUpdate at count 0 does nothing.
  if (updateCount_ > 0 && --updateCount_ == 0 && OnChange) OnChange(this);
}

void TStrings::Changed() {
  if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TStrings::Changing() {
  if (updateCount_ == 0 && OnChanging) OnChanging(this);
}

void TStringList::Check(int i) const {
  if (i < 0 || i >= Count()) throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
}

const std::string& TStringList::Strings(int i) const {
  Check(i);
  return items_[static_cast<size_t>(i)].s;
}

void TStringList::Put(int i, const std::string& s) {
  Check(i);
  Changing();
  items_[static_cast<size_t>(i)].s = s;
  Changed();
}

TObject* TStringList::Objects(int i) const {
  Check(i);
  return items_[static_cast<size_t>(i)].o;
}

// Storing an object fires neither OnChanging nor OnChange.
void TStringList::PutObject(int i, TObject* o) {
  Check(i);
  items_[static_cast<size_t>(i)].o = o;
}

void TStringList::Insert(int i, const std::string& s) {
  if (i < 0 || i > Count()) throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
  Changing();
  items_.insert(items_.begin() + i, Item{s, nullptr});
  Changed();
}

void TStringList::Delete(int i) {
  Check(i);
  Changing();
  items_.erase(items_.begin() + i);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

int TStringList::Add(const std::string& s) {
  if (!sorted_) {
    Insert(Count(), s);
    return Count() - 1;
  }
  int i;
  // Find sets i to the match or to the insert place, so both cases insert at i.
  if (Find(s, i)) {
    if (Duplicates == dupIgnore) return i;
    if (Duplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  Changing();
  items_.insert(items_.begin() + i, Item{s, nullptr});
  Changed();
  return i;
}

int TStringList::IndexOf(const std::string& s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int i;
  return Find(s, i) ? i : -1;
}

// On a match the loop keeps searching to the left, so lo ends at the lowest equal entry. Looking
// for "bb" in "a","b","c": mid 1 is less, so lo = 2; mid 2 is greater, so hi = 1; index 2.
bool TStringList::Find(const std::string& s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareText(items_[static_cast<size_t>(mid)].s, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (Duplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

// Sorts before setting the flag; clearing the flag keeps the current order.
void TStringList::SetSorted(bool v) {
  if (sorted_ == v) return;
  if (v) Sort();
  sorted_ = v;
}

void TStringList::Sort() {
  Changing();
  // The sort is stable, so strings that differ only in case keep their relative order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.s, b.s) < 0; });
  Changed();
}

}  // namespace plat
