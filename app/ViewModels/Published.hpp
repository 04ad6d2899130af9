#pragma once

#include <sigc++/signal.h>

#include <utility>

namespace vorn {

// A published property: views connect to `signalChanged()` and read `get()`. Setting an equal
// value emits nothing. Lives on the main thread like the view model that owns it.
template <typename T>
class Published {
public:
    Published() = default;
    explicit Published(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        if (value_ == value) return;
        value_ = std::move(value);
        changed_.emit(value_);
    }

    // Changes the value in place and emits once, for containers edited element by element.
    template <typename Edit>
    void modify(Edit&& edit) {
        T copy = value_;
        std::forward<Edit>(edit)(copy);
        set(std::move(copy));
    }

    sigc::signal<void(const T&)>& signalChanged() { return changed_; }

private:
    T value_{};
    sigc::signal<void(const T&)> changed_;
};

}  // namespace vorn
