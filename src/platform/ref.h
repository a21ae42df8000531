#pragma once

#include <memory>

namespace bw {

// Lifetime token owned by every object and component. A Ref watches it, so a reference kept
// across frames reads as empty once its target is gone instead of dangling.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new life
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    std::weak_ptr<const void> watch() const { return token_; }
    void end() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            life_ = target->lifetime().watch();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace bw
