#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace vorn::test {

// Switches the C and C++ process locale for one scope (for example to de_DE.UTF-8, whose decimal
// separator is a comma) and restores both afterwards. `active()` is false when the locale is not
// installed on this machine.
class ScopedProcessLocale {
public:
    explicit ScopedProcessLocale(const char* name)
        : previousC_(std::setlocale(LC_ALL, nullptr)), previousCpp_(std::locale()) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
        if (active_) {
            try {
                std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
                active_ = false;
            }
        }
    }
    ~ScopedProcessLocale() {
        std::setlocale(LC_ALL, previousC_.c_str());
        std::locale::global(previousCpp_);
    }
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string previousC_;
    std::locale previousCpp_;
    bool active_ = false;
};

}  // namespace vorn::test
