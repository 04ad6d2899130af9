#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// Why a page did not load, as the user is told it. The kind is kept, not a text, so the error card writes
// it in the language shown when it shows it.
enum class KavoLoadFailure { offline, unreachable, timedOut, blockedPort, untrustedCertificate, repeatedCrash, other };

std::string loadFailureText(KavoLoadFailure failure, VornLanguage language);

}  // namespace vorn
