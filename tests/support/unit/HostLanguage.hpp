#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn::test {

// The interface language a host publishes to the kit's views, switched by the test as the application's
// settings switch theirs; the user defaults stay untouched.
class HostLanguage {
public:
    explicit HostLanguage(VornLanguage initial = VornLanguage::en) : language_(initial) {}

    const Published<VornLanguage>& published() const { return language_; }
    void set(VornLanguage language) { language_.set(language); }

private:
    OwnedPublished<VornLanguage, HostLanguage> language_;
};

}  // namespace vorn::test
