#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorn {

// One of the named accent colours offered when a service is edited; the colour is its identity.
struct KavoAccentSwatch {
    std::uint32_t hex = 0;  // 0xRRGGBB
    std::string_view nameEN;
    std::string_view nameTR;

    std::uint32_t id() const { return hex; }
    bool operator==(const KavoAccentSwatch&) const = default;

    static const std::vector<KavoAccentSwatch>& all();
};

}  // namespace vorn
