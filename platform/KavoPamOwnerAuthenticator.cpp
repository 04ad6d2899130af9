#include "platform/KavoPamOwnerAuthenticator.hpp"

#include "kit/System/BackgroundWork.hpp"

#include <poll.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {
namespace {

struct Attempt {
    std::string serviceName;
    KavoOwnerPassword password;
    KavoDeviceOwnerAuthenticator::Completion completion;
};

void freeReplies(pam_response* replies, int count) {
    for (int i = 0; i < count; ++i) {
        if (!replies[i].resp) continue;
        explicit_bzero(replies[i].resp, std::strlen(replies[i].resp));
        std::free(replies[i].resp);
    }
    std::free(replies);
}

// What the PAM conversation and the failure delay share with the check.
struct Conversation {
    const KavoOwnerPassword& password;
    std::chrono::microseconds failureDelay{0};
};

// The PAM conversation: hidden prompts get the password; texts the modules show need no answer;
// a prompt for anything typed in the open cannot be answered, which fails the check, as does a
// prompt after the check was called off.
int answerConversation(int count, const pam_message** messages, pam_response** responses, void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    if (const auto* cancellation = Cancellation::ofCurrentWorker(); cancellation && cancellation->isCancelled())
        return PAM_CONV_ERR;
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
    if (!replies) return PAM_BUF_ERR;
    const auto password = static_cast<const Conversation*>(data)->password.view();
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
            case PAM_PROMPT_ECHO_OFF:
                replies[i].resp = strndup(password.data(), password.size());
                if (!replies[i].resp) {
                    freeReplies(replies, count);
                    return PAM_BUF_ERR;
                }
                break;
            case PAM_TEXT_INFO:
            case PAM_ERROR_MSG:
                break;
            default:
                freeReplies(replies, count);
                return PAM_CONV_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

void recordFailureDelay(int status, unsigned microseconds, void* data) {
    if (status != PAM_SUCCESS) static_cast<Conversation*>(data)->failureDelay = std::chrono::microseconds(microseconds);
}

void waitUnlessCancelled(std::chrono::microseconds delay) {
    const auto* cancellation = Cancellation::ofCurrentWorker();
    pollfd cancelled{cancellation ? cancellation->pollDescriptor() : -1, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + delay;
    for (auto left = delay; left.count() > 0 && !(cancellation && cancellation->isCancelled());
         left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now()))
        (void)::poll(&cancelled, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
}

std::optional<std::string> currentUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    return std::string(found->pw_name);
}

using Answer = KavoDeviceOwnerAuthenticator::Answer;
using Verdict = KavoDeviceOwnerAuthenticator::Verdict;

// Only PAM_AUTH_ERR says that the password was checked and refused; every other failure (no such
// user, a stack that cannot read the password database, too many tries) means it was not checked.
Answer checkOwnerPassword(const std::string& serviceName, const KavoOwnerPassword& password) {
    const auto user = currentUserName();
    if (!user) return {Verdict::uncheckable, "the user running the program has no account entry"};
    Conversation shared{password};
    pam_conv conversation{answerConversation, &shared};
    pam_handle_t* handle = nullptr;
    const int started = pam_start(serviceName.c_str(), user->c_str(), &conversation, &handle);
    if (started != PAM_SUCCESS)
        return {Verdict::uncheckable,
                "PAM service \"" + serviceName + "\" did not start: " + pam_strerror(handle, started)};
    // The delay a module asks for after a failure is waited out here, where quitting can cut it short.
    (void)pam_set_item(handle, PAM_FAIL_DELAY, reinterpret_cast<const void*>(&recordFailureDelay));
    const int result = pam_authenticate(handle, PAM_SILENT);
    if (result != PAM_SUCCESS) waitUnlessCancelled(shared.failureDelay);
    Answer answer{result == PAM_SUCCESS    ? Verdict::accepted
                  : result == PAM_AUTH_ERR ? Verdict::rejected
                                           : Verdict::uncheckable,
                  "PAM service \"" + serviceName + "\": " + pam_strerror(handle, result)};
    pam_end(handle, result);
    return answer;
}

}  // namespace

KavoPamOwnerAuthenticator::KavoPamOwnerAuthenticator(std::string serviceName) : serviceName_(std::move(serviceName)) {}

void KavoPamOwnerAuthenticator::evaluate(KavoOwnerPassword password, Completion completion) {
    auto attempt = std::make_shared<Attempt>(Attempt{serviceName_, std::move(password), std::move(completion)});
    BackgroundWork::run<Answer>(
        [attempt] {
            auto answer = checkOwnerPassword(attempt->serviceName, attempt->password);
            attempt->password.clear();
            return answer;
        },
        [attempt](Answer answer) { attempt->completion(answer); });
}

}  // namespace vorn
