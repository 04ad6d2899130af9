/*
 * Splits the command line into the two global options, taken wherever they stand, and the
 * positional words: first the command, then its arguments.
 */
#include "cli/VornKavoCLIInvocation.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

VornKavoCLIInvocation VornKavoCLIInvocation::parse(const std::vector<std::string>& arguments) {
    VornKavoCLIInvocation invocation;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (argument == "--json") {
            invocation.json = true;
        } else if (argument == "--store-dir" && i + 1 < arguments.size()) {
            // The value is consumed here, so the loop does not meet it again. A trailing
            // --store-dir without a value becomes a positional word.
            invocation.storeDirectory = arguments[++i];
        } else {
            invocation.positional.push_back(argument);
        }
    }
    return invocation;
}

std::string VornKavoCLIInvocation::commandWord() const {
    return positional.empty() ? std::string() : UnicodeText::lowercased(positional.front());
}

std::vector<std::string> VornKavoCLIInvocation::commandArguments() const {
    if (positional.empty()) return {};
    return {positional.begin() + 1, positional.end()};
}

}  // namespace vorn
