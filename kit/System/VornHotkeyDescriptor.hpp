#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// One system-wide shortcut in the suite's portable vocabulary, the same on every platform: the
// virtual key code of the key's position on a US keyboard (31 is O) and a modifier mask.
struct VornHotkeyDescriptor {
    static constexpr std::uint32_t commandFlag = 0x100;  // Super on Linux
    static constexpr std::uint32_t shiftFlag = 0x200;
    static constexpr std::uint32_t optionFlag = 0x800;  // Alt on Linux
    static constexpr std::uint32_t controlFlag = 0x1000;
    static constexpr std::uint32_t cmdShiftFlag = commandFlag | shiftFlag;
    static constexpr std::uint32_t cmdOptionFlag = commandFlag | optionFlag;

    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;

    // {"keyCode": 31, "carbonModifiers": 6656}; both members required, unsigned 32-bit.
    nlohmann::json toJSON() const;
    static JsonResult<VornHotkeyDescriptor> fromJSON(const nlohmann::json& value);

    bool operator==(const VornHotkeyDescriptor&) const = default;
};

}  // namespace vorn

template <>
struct std::hash<vorn::VornHotkeyDescriptor> {
    std::size_t operator()(const vorn::VornHotkeyDescriptor& d) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(d.keyCode) << 32) | d.carbonModifiers);
    }
};
