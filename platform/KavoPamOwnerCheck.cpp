#include "platform/KavoPamOwnerCheck.hpp"

#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace vorn {
namespace {

// What the PAM conversation is given to answer with.
struct Conversation {
    const KavoOwnerPassword& password;
};

void freeReplies(pam_response* replies, int count) {
    for (int i = 0; i < count; ++i) {
        if (!replies[i].resp) continue;
        explicit_bzero(replies[i].resp, std::strlen(replies[i].resp));
        std::free(replies[i].resp);
    }
    std::free(replies);
}

// The PAM conversation: hidden prompts get the password; texts the modules show need no answer;
// a prompt for anything typed in the open cannot be answered, which fails the check.
int answerConversation(int count, const pam_message** messages, pam_response** responses, void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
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

std::optional<std::string> currentUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    return std::string(found->pw_name);
}

}  // namespace

// Only PAM_AUTH_ERR says that the password was checked and refused; every other failure (no such
// user, a stack that cannot read the password database, too many tries) means it was not checked.
KavoDeviceOwnerAuthenticator::Answer KavoPamOwnerCheck::check(const std::string& serviceName,
                                                              const KavoOwnerPassword& password) {
    using Verdict = KavoDeviceOwnerAuthenticator::Verdict;
    const auto user = currentUserName();
    if (!user) return {Verdict::uncheckable, "the user running the program has no account entry"};
    Conversation shared{password};
    pam_conv conversation{answerConversation, &shared};
    pam_handle_t* handle = nullptr;
    const int started = pam_start(serviceName.c_str(), user->c_str(), &conversation, &handle);
    if (started != PAM_SUCCESS)
        return {Verdict::uncheckable,
                "PAM service \"" + serviceName + "\" did not start: " + pam_strerror(handle, started)};
    const int result = pam_authenticate(handle, PAM_SILENT);
    KavoDeviceOwnerAuthenticator::Answer answer{result == PAM_SUCCESS    ? Verdict::accepted
                                                : result == PAM_AUTH_ERR ? Verdict::rejected
                                                                         : Verdict::uncheckable,
                                                "PAM service \"" + serviceName + "\": " + pam_strerror(handle, result)};
    pam_end(handle, result);
    return answer;
}

}  // namespace vorn
