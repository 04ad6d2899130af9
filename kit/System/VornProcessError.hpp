#pragma once

#include <cstdint>
#include <string>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Why a run of another program failed, in the words the suite's apps show to the user.
class VornProcessError {
public:
    enum class Kind { binaryNotFound, nonZeroExit, cancelled, launchFailed };

    static VornProcessError binaryNotFound(std::string name) { return {Kind::binaryNotFound, 0, std::move(name)}; }
    static VornProcessError nonZeroExit(std::int32_t code, std::string stderrText) {
        return {Kind::nonZeroExit, code, std::move(stderrText)};
    }
    static VornProcessError cancelled() { return {Kind::cancelled, 0, {}}; }
    // The system refused to start the program; `code` is its errno, the text its own words.
    static VornProcessError launchFailed(int code, std::string systemMessage) {
        return {Kind::launchFailed, code, std::move(systemMessage)};
    }

    Kind kind() const { return kind_; }
    std::int32_t code() const { return code_; }
    // The missing name, the error output or the system's message.
    const std::string& detail() const { return detail_; }

    std::string describe(VornLanguage language) const;

    bool operator==(const VornProcessError&) const = default;

private:
    VornProcessError(Kind kind, std::int32_t code, std::string detail)
        : kind_(kind), code_(code), detail_(std::move(detail)) {}

    Kind kind_;
    std::int32_t code_;
    std::string detail_;
};

}  // namespace vorn
