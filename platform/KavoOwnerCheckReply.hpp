#pragma once

#include "app/Interfaces/KavoDeviceOwnerAuthenticator.hpp"

#include <string>
#include <string_view>

namespace vorn {

// What the owner check program writes on its standard output: the verdict's word on the first line
// ("accepted", "rejected" or "uncheckable"), then the reason for the log.
class KavoOwnerCheckReply {
public:
    static std::string write(const KavoDeviceOwnerAuthenticator::Answer& answer);
    // A reply that does not start with a verdict's word is an answer that could not be checked.
    static KavoDeviceOwnerAuthenticator::Answer read(std::string_view reply);
};

}  // namespace vorn
