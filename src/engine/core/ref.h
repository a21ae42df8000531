#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace bw {

// Thrown by using an empty Ref (or an object that is not there) instead of dereferencing null.
// The engine catches it where it calls app code, logs one line and goes on with the frame.
class MissingReferenceError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Shared by a Lifetime and every Ref to it. Once the life ends it keeps the path of what was
// there, so an error can name what a Ref pointed at.
struct LifeToken {
    std::atomic<bool> alive{true};
    std::string what;
};

// "Ref<Image> is empty", with what it pointed at when the token knows it.
[[noreturn]] void throwMissingReference(const std::type_info& type, const LifeToken* token);

// Lifetime token owned by every object and component. A Ref watches it, so a reference kept
// across frames reads as empty once its target is gone instead of dangling.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new life
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { end(); }

    // Expires when this life ends; for caches keyed by their owner's life.
    std::weak_ptr<const void> watch() const {
        if (!watched_ && alive()) watched_ = std::make_shared<char>(0);
        return watched_;
    }
    bool alive() const { return token_->alive.load(std::memory_order_acquire); }
    // Whether any Ref watches this life, so naming it on the way out is worth the work.
    bool watched() const { return token_.use_count() > 1; }
    // What the target was, for Refs that outlive it; set on its way out.
    bool named() const { return !token_->what.empty(); }
    void name(std::string what) {
        if (alive()) token_->what = std::move(what);
    }
    void end() {
        token_->alive.store(false, std::memory_order_release);
        watched_.reset();
    }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

  private:
    std::shared_ptr<LifeToken> token_;
    mutable std::shared_ptr<char> watched_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            token_ = target->lifetime().token();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {
        if (!ptr_) token_ = other.token_;  // a gone target stays named
    }

    // Null once the target is gone; never throws, for code that checks.
    T* get() const {
        return token_ && token_->alive.load(std::memory_order_acquire) ? ptr_ : nullptr;
    }
    // Throws MissingReferenceError when empty.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    template <class U>
    friend class Ref;

    T* checked() const {
        if (T* p = get()) [[likely]]
            return p;
        throwMissingReference(typeid(T), token_.get());
    }

    T* ptr_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
};

}  // namespace bw
