/*
 * Splits a command line into global flags and positional words in one pass. For "--store-dir
 * /tmp/a List --json" the directory is /tmp/a, json is true, and the only positional is "List",
 * which commandWord turns into "list".
 */
#include "cli/KavoCLIInvocation.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

KavoCLIInvocation KavoCLIInvocation::parse(const std::vector<std::string>& arguments) {
    KavoCLIInvocation invocation;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (argument == "--json") {
            invocation.json = true;
        } else if (argument == "--store-dir" && i + 1 < arguments.size()) {
            invocation.storeDirectory = arguments[++i];
        } else {
            invocation.positional.push_back(argument);
        }
    }
    return invocation;
}

std::string KavoCLIInvocation::commandWord() const {
    return positional.empty() ? std::string() : UnicodeText::lowercased(positional.front());
}

std::vector<std::string> KavoCLIInvocation::commandArguments() const {
    // Without this check, begin() + 1 would step past the end of an empty vector.
    if (positional.empty()) return {};
    return {positional.begin() + 1, positional.end()};
}

}  // namespace vorn
