#include "kit/Localization/ToolkitMessageLanguage.hpp"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace vorn {
namespace {

constexpr const char* variable = "LANGUAGE";

struct State {
    std::mutex lock;
    std::optional<std::string> desktop;
    std::optional<std::string> inUse;  // what this process last set

    // Whether $LANGUAGE still holds what this process set; anything else is the desktop's own.
    bool holdsOurs() const {
        const char* current = std::getenv(variable);
        return inUse && current != nullptr && *inUse == current;
    }
};

State& state() {
    static auto* shared = new State();
    return *shared;
}

std::optional<std::string> currentValue() {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::string ToolkitMessageLanguage::gettextLanguages(VornLanguage language) {
    switch (language.value()) {
        case VornLanguage::ptBR:
            return "pt_BR:pt";
        case VornLanguage::ptPT:
            return "pt_PT:pt";
        case VornLanguage::zhHans:
            return "zh_CN";
        case VornLanguage::zhHant:
            return "zh_TW";
        case VornLanguage::nb:
            return "nb:no";
        default:
            return language.locale();
    }
}

void ToolkitMessageLanguage::use(VornLanguage language) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    const bool ours = s.holdsOurs();
    if (!ours) s.desktop = currentValue();
    const auto languages = gettextLanguages(language);
    if (ours && languages == *s.inUse) return;
    // gettext ignores $LANGUAGE under the plain C locale; C.UTF-8 translates nothing either, but lets it.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    setenv(variable, languages.c_str(), 1);
    s.inUse = languages;
    // Setting the domain again tells gettext to forget the translations it found for the old language.
    textdomain(textdomain(nullptr));
}

std::optional<std::string> ToolkitMessageLanguage::desktopValue() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.holdsOurs() ? s.desktop : currentValue();
}

std::vector<std::string> ToolkitMessageLanguage::desktopEnvironment() {
    const auto desktop = desktopValue();
    std::vector<std::string> out;
    const std::string prefix = std::string(variable) + "=";
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) out.emplace_back(*entry);
    if (desktop) out.push_back(prefix + *desktop);
    return out;
}

GAppLaunchContext* ToolkitMessageLanguage::newDesktopLaunchContext() {
    GAppLaunchContext* context = g_app_launch_context_new();
    if (const auto desktop = desktopValue())
        g_app_launch_context_setenv(context, variable, desktop->c_str());
    else
        g_app_launch_context_unsetenv(context, variable);
    return context;
}

}  // namespace vorn
