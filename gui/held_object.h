#pragma once
#include <memory>
#include <typeinfo>
#include <utility>

// One object of any kind held by value and tagged with its kind, as the hub's screen and
// game-dialogue slots hold theirs: storing destroys what was there, and a caller reaches the object
// only by naming the kind it expects.
class held_object {
 public:
  template <typename T>
  void store(T value) {
    _object = holder(new T(std::move(value)), [](void* p) { delete static_cast<T*>(p); });
    _kind = &typeid(T);
  }
  template <typename T>
  T* as() const {
    return _kind && *_kind == typeid(T) ? static_cast<T*>(_object.get()) : nullptr;
  }
  void* get() const { return _object.get(); }
  const std::type_info* kind() const { return _kind; }
  bool holds(const std::type_info& kind) const { return _kind && *_kind == kind; }
  void reset() {
    _object.reset();
    _kind = nullptr;
  }

 private:
  using holder = std::unique_ptr<void, void (*)(void*)>;
  holder _object{nullptr, [](void*) {}};
  const std::type_info* _kind = nullptr;
};
