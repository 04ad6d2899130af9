#pragma once

#include "core/Models/KavoServiceCategory.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Models/KavoURL.hpp"
#include "core/Models/KavoUserAgentMode.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// One configured service. The defaults below are the reader's defaults for a missing key,
// except `id`, `sessionID` and `createdAt`, which the reader makes fresh.
struct KavoServiceInstance {
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr std::string_view placeholderURL = "https://example.com";
    static constexpr std::uint32_t defaultAccentHex = 0x38E8FF;

    VornUUID id;  // never changes once the record exists
    std::string templateID = "custom";
    std::string name = "Service";
    std::string urlString = std::string(placeholderURL);
    VornUUID sessionID;  // names the service's own website data store
    std::uint32_t accentHex = defaultAccentHex;
    std::string symbolName = "globe";
    std::string shortCode = "SV";
    KavoServiceCategory category = KavoServiceCategory::custom;
    std::string workspaceGroup;
    bool keepAwake = false;
    bool isMuted = false;
    bool notificationsEnabled = true;
    bool isEnabled = true;
    double zoomLevel = 1.0;  // 0.5 ... 2.0; see clampedZoom
    KavoUserAgentMode userAgentMode = KavoUserAgentMode::safariDesktop;
    std::optional<std::string> customUserAgent;
    bool preferDarkColorScheme = false;
    std::optional<std::string> customCSS;
    std::int64_t orderIndex = 0;
    TimePoint createdAt{};

    bool operator==(const KavoServiceInstance&) const = default;

    // 0.5 ... 2.0; a value that is not a number becomes 0.5.
    static double clampedZoom(double zoom);
    // The user's zoom changes land on twentieths (the menu's tenths and the editor's slider): the step nearest to
    // `zoom`, as the step's own value, so 1.1 and a tenth more is stored as 1.2.
    static double zoomOnStep(double zoom);

    // A new service of the template's kind; blank custom texts fall back to the template's.
    static KavoServiceInstance fromTemplate(const KavoServiceTemplate& serviceTemplate,
                                            const std::optional<std::string>& customName,
                                            const std::optional<std::string>& customURL, std::optional<bool> keepAwake,
                                            std::int64_t orderIndex, TimePoint now = std::chrono::system_clock::now());

    std::optional<KavoURL> resolvedURL() const { return KavoURL::parse(urlString); }
    std::string resolvedUserAgent() const { return vorn::resolvedUserAgent(userAgentMode, customUserAgent); }

    // Tolerant: a missing or null key takes its default; a present value of the wrong type fails.
    static JsonResult<KavoServiceInstance> fromJSON(const nlohmann::json& object, std::string where = "service",
                                                    TimePoint now = std::chrono::system_clock::now());
    nlohmann::json toJSON() const;
};

}  // namespace vorn
