#pragma once

#include <sigc++/signal.h>

#include <utility>

namespace vorn {

// A published property as its readers see it: views read `get()` and connect to `signalChanged()`;
// nobody but its owner can change it (see OwnedPublished). Lives on the main thread like its owner.
template <typename T>
class Published {
public:
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    // Connecting changes nothing the owner holds, so any reader may connect.
    sigc::signal<void(const T&)>& signalChanged() const { return changed_; }

protected:
    Published() = default;
    explicit Published(T initial) : value_(std::move(initial)) {}
    ~Published() = default;

    // Setting an equal value emits nothing.
    void assign(T value) {
        if (value_ == value) return;
        value_ = std::move(value);
        changed_.emit(value_);
    }
    // Edits the value where it is and emits: for an edit that always changes it.
    template <typename Edit>
    void editInPlace(Edit&& edit) {
        std::forward<Edit>(edit)(value_);
        changed_.emit(value_);
    }

private:
    T value_{};
    mutable sigc::signal<void(const T&)> changed_;
};

// The property as its owner holds it: only `Owner` can set or modify it.
template <typename T, typename Owner>
class OwnedPublished final : public Published<T> {
public:
    OwnedPublished() = default;
    explicit OwnedPublished(T initial) : Published<T>(std::move(initial)) {}

private:
    friend Owner;

    void set(T value) { this->assign(std::move(value)); }

    // Changes a copy and emits once, for containers edited element by element.
    template <typename Edit>
    void modify(Edit&& edit) {
        T copy = this->get();
        std::forward<Edit>(edit)(copy);
        set(std::move(copy));
    }
    // Edits the value without a copy to compare, for an edit that always changes it.
    template <typename Edit>
    void change(Edit&& edit) {
        this->editInPlace(std::forward<Edit>(edit));
    }
};

}  // namespace vorn
