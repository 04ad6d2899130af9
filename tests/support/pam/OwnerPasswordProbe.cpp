// Checks the password given on standard input through the PAM owner authenticator, as the
// application would; exits 0 when it was accepted, 1 when not. The platform tests run it under
// pam_wrapper, which must be preloaded before the program starts.
#include "platform/KavoPamOwnerAuthenticator.hpp"

#include <glib.h>

#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    const std::string service = argc > 1 ? argv[1] : "vornkavo";
    std::string line;
    std::getline(std::cin, line);
    std::optional<bool> answer;
    vorn::KavoPamOwnerAuthenticator authenticator(service);
    authenticator.evaluate(vorn::KavoOwnerPassword(line), [&answer](bool authenticated) { answer = authenticated; });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return *answer ? 0 : 1;
}
