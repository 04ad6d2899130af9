// Checks the password given on standard input through the PAM owner authenticator, as the
// application would; exits 0 when it was accepted, 1 when it was refused and 2 when it could not be
// checked, and prints the reason given for the log. The platform tests run it under pam_wrapper,
// which must be preloaded before the program starts.
#include "platform/KavoPamOwnerAuthenticator.hpp"

#include <glib.h>

#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    using Verdict = vorn::KavoDeviceOwnerAuthenticator::Verdict;
    const std::string service = argc > 1 ? argv[1] : "vornkavo";
    std::string line;
    std::getline(std::cin, line);
    std::optional<vorn::KavoDeviceOwnerAuthenticator::Answer> answer;
    vorn::KavoPamOwnerAuthenticator authenticator(service);
    authenticator.evaluate(vorn::KavoOwnerPassword(line), [&answer](auto given) { answer = std::move(given); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    std::cout << answer->reason << std::endl;
    switch (answer->verdict) {
        case Verdict::accepted:
            return 0;
        case Verdict::rejected:
            return 1;
        case Verdict::uncheckable:
            break;
    }
    return 2;
}
