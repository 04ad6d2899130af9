#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteApp.hpp"
#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The date form of every suite bus file: ISO 8601 in UTC with whole seconds, "2025-01-31T08:15:00Z".
// Any other form, a fraction of a second included, fails the record that holds it.
struct VornSuiteDate {
    std::chrono::system_clock::time_point value;

    static std::optional<VornSuiteDate> parse(std::string_view text);
    std::string text() const;
    bool operator==(const VornSuiteDate&) const = default;
};

// A process id: a whole number in the signed 32-bit range.
struct VornSuitePID {
    std::int32_t value = 0;
    bool operator==(const VornSuitePID&) const = default;
};

template <>
struct JsonValueReader<VornSuiteDate> {
    static constexpr std::string_view expected = "an ISO 8601 UTC date with whole seconds";
    static std::optional<VornSuiteDate> read(const nlohmann::json& v);
};

template <>
struct JsonValueReader<VornSuitePID> {
    static constexpr std::string_view expected = "a whole number in the 32-bit range";
    static std::optional<VornSuitePID> read(const nlohmann::json& v);
};

template <>
struct JsonValueReader<VornSuiteApp> {
    static constexpr std::string_view expected = "a suite app's raw value";
    static std::optional<VornSuiteApp> read(const nlohmann::json& v) { return suiteAppFromJSON(v); }
};

// A list element that is a process id.
JsonResult<std::int32_t> vornReadPID(const nlohmann::json& value, const std::string& where);

// The live-status freshness rule: `timestamp` at most `maxAgeSeconds` away from `now` in either
// direction, a positive sender id, and a sender that is alive.
bool vornLiveRecordIsFresh(std::chrono::system_clock::time_point timestamp, std::int32_t senderPID,
                           std::chrono::system_clock::time_point now, double maxAgeSeconds);

// A signal-0 probe: the process exists (also when it belongs to another user and may not be
// signalled). False for ids of 0 or less.
bool vornIsPIDAlive(std::int32_t pid);

// Reads a whole record from text: a parse failure or a failure of `read` gives no value.
template <typename Record, typename Reader>
std::optional<Record> vornReadSuiteRecord(std::string_view text, Reader&& read) {
    auto parsed = JsonFields::parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    auto record = read(*parsed);
    if (!record) return std::nullopt;
    return std::move(*record);
}

}  // namespace vorn
