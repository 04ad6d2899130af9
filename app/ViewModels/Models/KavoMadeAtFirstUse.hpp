#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace vorn {

// A part made by `make` the first time it is asked for, and kept from then on.
template <typename T>
class KavoMadeAtFirstUse {
public:
    explicit KavoMadeAtFirstUse(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {}

    T& get() {
        if (!made_) made_ = make_();
        return *made_;
    }
    // Nothing until it was asked for: stopping a part must not make it.
    T* ifMade() const { return made_.get(); }

private:
    std::function<std::unique_ptr<T>()> make_;
    std::unique_ptr<T> made_;
};

}  // namespace vorn
