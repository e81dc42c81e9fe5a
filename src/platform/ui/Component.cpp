/*
 * Keeps an ownership tree in which each owner holds raw pointers to what it owns and deletes them
 * when it dies, the last one first. Free notifications are stored on both sides, so either partner
 * can drop the link and each is told when the other goes. life_ is reset at the start of
 * destruction, which makes every TWeakRef to the component read null from then on.
 */
#include "platform/ui/Component.h"

#include <algorithm>
#include <iterator>

#include "platform/sys/Ansi.h"

namespace plat {

TComponent::TComponent(TComponent* AOwner) : life_(std::make_shared<int>(0)) {
  if (AOwner) AOwner->InsertComponent(this);
}

// life_ is reset first, so weak references read null while the rest runs. The list is moved out,
// and each partner's back-link is removed before its Notification call, so nothing later reaches
// the dying object through those lists.
TComponent::~TComponent() {
  destroying_ = true;
  life_.reset();
  // Tell those who asked that we go away; they drop their references.
  auto notifies = std::move(freeNotifies_);
  for (TComponent* c : notifies) {
    auto& back = c->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    c->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

// Inserting into the current owner does nothing. Otherwise the component first leaves its old
// owner.
void TComponent::InsertComponent(TComponent* c) {
  if (!c || c->owner_ == this) return;
  if (c->owner_) c->owner_->RemoveComponent(c);
  components_.push_back(c);
  c->owner_ = this;
  Notification(c, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
  // Searched from the end: components freed last-made first leave in constant time.
  auto it = std::find(components_.rbegin(), components_.rend(), c);
  if (it == components_.rend()) return;
  components_.erase(std::next(it).base());
  c->owner_ = nullptr;
  Notification(c, TOperation::opRemove);
}

// owner_ is cleared before delete, so the child's destructor does not call RemoveComponent on this
// list while it is being emptied.
void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
}

// Links are kept on both sides, and a repeated request adds nothing.
void TComponent::FreeNotification(TComponent* c) {
  if (!c || c == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end()) {
    freeNotifies_.push_back(c);
    c->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* c) {
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), c),
                      freeNotifies_.end());
  if (c) {
    auto& back = c->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
  }
}

void TComponent::Notification(TComponent*, TOperation) {}

}  // namespace plat
