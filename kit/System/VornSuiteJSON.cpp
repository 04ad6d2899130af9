/*
 * Holds the strict readers for dates and process ids that the suite's JSON records share, and the
 * liveness checks behind their freshness rule. Readers answer with no value instead of throwing,
 * so a bad field fails its record in the ordinary way.
 */
#include "kit/System/VornSuiteJSON.hpp"

#include <signal.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "kit/Utilities/IsoDate.hpp"

namespace vorn {

std::optional<VornSuiteDate> VornSuiteDate::parse(std::string_view text) {
    const auto parsed = IsoDate::parse(text);
    // Only the one form the suite writes: reading it back must give the same text.
    if (!parsed || IsoDate::format(*parsed) != text) return std::nullopt;
    return VornSuiteDate{*parsed};
}

std::string VornSuiteDate::text() const { return IsoDate::format(value); }

std::optional<VornSuiteDate> JsonValueReader<VornSuiteDate>::read(const nlohmann::json& v) {
    // `get_ptr` gives null for a value that is not a string, so a numeric date is refused without
    // an exception.
    const auto* text = v.get_ptr<const std::string*>();
    return text ? VornSuiteDate::parse(*text) : std::nullopt;
}

std::optional<VornSuitePID> JsonValueReader<VornSuitePID>::read(const nlohmann::json& v) {
    // Read as 64 bits first, so that 4294967297 is refused and not wrapped to 1.
    const auto whole = JsonValueReader<std::int64_t>::read(v);
    if (!whole || *whole < std::numeric_limits<std::int32_t>::min() ||
        *whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return VornSuitePID{static_cast<std::int32_t>(*whole)};
}

JsonResult<std::int32_t> vornReadPID(const nlohmann::json& value, const std::string& where) {
    return JsonFields::readValue<VornSuitePID>(value, where).map([](VornSuitePID pid) { return pid.value; });
}

bool vornIsPIDAlive(std::int32_t pid) {
    // For `kill`, 0 and negative ids address process groups, not one process.
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool vornLiveRecordIsFresh(std::chrono::system_clock::time_point timestamp, std::int32_t senderPID,
                           std::chrono::system_clock::time_point now, double maxAgeSeconds) {
    const double age = std::abs(std::chrono::duration<double>(timestamp - now).count());
    // Written as a negation so that a NaN age limit also counts as stale.
    if (!(age <= maxAgeSeconds)) return false;
    return vornIsPIDAlive(senderPID);
}

}  // namespace vorn
