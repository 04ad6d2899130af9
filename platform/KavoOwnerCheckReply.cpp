/*
 * Turns an owner check answer into a word and a reason as text, and back again, with one table of
 * words serving both directions so that they cannot drift apart.
 */
#include "platform/KavoOwnerCheckReply.hpp"

#include <array>
#include <utility>

namespace vorn {
namespace {

using Verdict = KavoDeviceOwnerAuthenticator::Verdict;

constexpr std::array<std::pair<Verdict, std::string_view>, 3> words{{
    {Verdict::accepted, "accepted"},
    {Verdict::rejected, "rejected"},
    {Verdict::uncheckable, "uncheckable"},
}};

}  // namespace

std::string KavoOwnerCheckReply::write(const KavoDeviceOwnerAuthenticator::Answer& answer) {
    for (const auto& [verdict, word] : words)
        if (verdict == answer.verdict) return std::string(word) + "\n" + answer.reason + "\n";
    return {};
}

KavoDeviceOwnerAuthenticator::Answer KavoOwnerCheckReply::read(std::string_view reply) {
    const auto lineEnd = reply.find('\n');
    const auto first = reply.substr(0, lineEnd);
    // Without a newline the whole reply is taken as the word and the reason stays empty.
    // "accepted\nok\n" gives the word "accepted" and the reason "ok", once the final newline that
    // write adds is dropped.
    auto reason = lineEnd == std::string_view::npos ? std::string_view() : reply.substr(lineEnd + 1);
    if (!reason.empty() && reason.back() == '\n') reason.remove_suffix(1);
    for (const auto& [verdict, word] : words)
        if (first == word) return {verdict, std::string(reason)};
    return {Verdict::uncheckable, "the owner check program gave no verdict"};
}

}  // namespace vorn
