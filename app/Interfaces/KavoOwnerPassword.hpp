#pragma once

#include <string.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorn {

// The password typed to lift the privacy lock. Move-only; its bytes are wiped when it is cleared
// or destroyed, so no copy of the password outlives the check.
class KavoOwnerPassword {
public:
    KavoOwnerPassword() = default;
    // Copies `text` into a buffer of exactly its size, so no reallocation leaves stray copies.
    explicit KavoOwnerPassword(std::string_view text) : bytes_(text.begin(), text.end()) {}
    KavoOwnerPassword(KavoOwnerPassword&&) noexcept = default;
    KavoOwnerPassword& operator=(KavoOwnerPassword&& other) noexcept {
        if (this != &other) {
            clear();
            bytes_ = std::move(other.bytes_);
        }
        return *this;
    }
    KavoOwnerPassword(const KavoOwnerPassword&) = delete;
    KavoOwnerPassword& operator=(const KavoOwnerPassword&) = delete;
    ~KavoOwnerPassword() { clear(); }

    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
    void clear() {
        if (!bytes_.empty()) explicit_bzero(bytes_.data(), bytes_.size());
        bytes_.clear();
    }

private:
    std::vector<char> bytes_;
};

}  // namespace vorn
