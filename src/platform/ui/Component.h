#pragma once
// The root object and components: an owner frees what it owns.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Object.h"

namespace plat {

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& v) { name_ = v; }
  intptr_t Tag = 0;

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
  // Owned component by name, compared without regard to case; nullptr when none.
  TComponent* FindComponent(const std::string& name) const;
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  // Frees every owned component, the last one first.
  void DestroyComponents();
  // Asks to be told (Notification opRemove) when c goes away.
  void FreeNotification(TComponent* c);
  void RemoveFreeNotification(TComponent* c);
  bool Destroying() const { return destroying_; }

  // A token that dies with the component, for references that must not outlive it.
  std::weak_ptr<void> LifeToken() const { return life_; }

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Called first by the most derived destructor's chain; sets the destroying state.
  void BeginDestroy() { destroying_ = true; }

 private:
  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool destroying_ = false;
  std::shared_ptr<void> life_;
};

// A reference to a component that reads as nullptr once the component is freed.
template <class T>
class TWeakRef {
 public:
  TWeakRef() = default;
  TWeakRef(T* p) : p_(p), token_(p ? p->LifeToken() : std::weak_ptr<void>()) {}  // NOLINT
  T* get() const { return token_.expired() ? nullptr : p_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace plat
