#pragma once

#include "app/Interfaces/KavoDeviceOwnerAuthenticator.hpp"
#include "kit/System/Cancellation.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace vorn {

// Checks the password of the user running the program through PAM, in the owner check program
// (`vornkavo-owner-check`, the application's helper): a PAM module may block without ever
// asking for the password, and only a process can be stopped then. The program starts from the
// main loop, gets the password on its standard input and answers on its standard output; its answer
// comes back on the main loop. Destroying the authenticator kills the checks in flight and what their
// modules started, and their completions are never called.
class KavoPamOwnerAuthenticator final : public KavoDeviceOwnerAuthenticator {
public:
    static constexpr const char* programName = "vornkavo-owner-check";

    explicit KavoPamOwnerAuthenticator(std::string serviceName = "vornkavo",
                                       std::filesystem::path program = installedProgram());
    ~KavoPamOwnerAuthenticator() override;
    KavoPamOwnerAuthenticator(const KavoPamOwnerAuthenticator&) = delete;
    KavoPamOwnerAuthenticator& operator=(const KavoPamOwnerAuthenticator&) = delete;

    void evaluate(KavoOwnerPassword password, Completion completion) override;

    // The owner check program of a program in `programFolder`: in the helpers' folder of the install
    // (`libexec/vornkavo` beside `bin`), where the build puts it too.
    static std::filesystem::path installedProgram(const std::filesystem::path& programFolder);
    // The running program's.
    static std::filesystem::path installedProgram();

private:
    std::string serviceName_;
    std::filesystem::path program_;
    // Raised when the authenticator goes; every check in flight holds it.
    std::shared_ptr<Cancellation> stopped_ = std::make_shared<Cancellation>();
};

}  // namespace vorn
