/*
 * Changes variables for this process while remembering what the desktop had, and rebuilds the
 * desktop's view for programs it starts. Both values go into one map behind a lock. The readers
 * use the recorded desktop value only while the environment still holds ours, and otherwise take
 * what is there.
 */
#include "kit/System/VornProcessEnvironment.hpp"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

extern char** environ;

namespace vorn {
namespace {

std::optional<std::string> currentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

struct OwnVariable {
    std::optional<std::string> desktop;
    std::string ours;  // what set() last put there

    // Whether the environment still holds what set() put there; anything else is the desktop's own.
    bool heldBy(const std::string& name) const { return currentValue(name) == ours; }
};

struct State {
    std::mutex lock;
    std::map<std::string, OwnVariable, std::less<>> variables;
};

State& state() {
    static auto* shared = new State();
    return *shared;
}

}  // namespace

void VornProcessEnvironment::set(std::string_view name, std::string_view value) {
    auto& s = state();
    const std::lock_guard guard(s.lock);
    const std::string key(name);
    const auto known = s.variables.find(key);
    // The old value must be read before setenv replaces it, and only when it isn't ours. If the
    // desktop had "tr", setting "en" and then "de" keeps "tr" on record; if something else writes
    // "fr" in between, the next call records "fr".
    if (known == s.variables.end() || !known->second.heldBy(key)) s.variables[key].desktop = currentValue(key);
    setenv(key.c_str(), std::string(value).c_str(), 1);
    s.variables[key].ours = value;
}

std::optional<std::string> VornProcessEnvironment::desktopValue(std::string_view name) {
    auto& s = state();
    const std::lock_guard guard(s.lock);
    const std::string key(name);
    const auto known = s.variables.find(key);
    return known != s.variables.end() && known->second.heldBy(key) ? known->second.desktop : currentValue(key);
}

std::vector<std::string> VornProcessEnvironment::forStartedPrograms() {
    auto& s = state();
    const std::lock_guard guard(s.lock);
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto known = s.variables.find(text.substr(0, text.find('=')));
        // Variables still holding our value are left out here and added below with the desktop's;
        // one the desktop never had stays out altogether.
        if (known == s.variables.end() || !known->second.heldBy(known->first)) out.emplace_back(text);
    }
    for (const auto& [name, variable] : s.variables)
        if (variable.desktop && variable.heldBy(name)) out.push_back(name + "=" + *variable.desktop);
    return out;
}

GAppLaunchContext* VornProcessEnvironment::newLaunchContext() {
    GAppLaunchContext* context = g_app_launch_context_new();
    auto& s = state();
    const std::lock_guard guard(s.lock);
    for (const auto& [name, variable] : s.variables) {
        // A variable that something else changed since passes to the program as it stands.
        if (!variable.heldBy(name)) continue;
        if (variable.desktop)
            g_app_launch_context_setenv(context, name.c_str(), variable.desktop->c_str());
        else
            g_app_launch_context_unsetenv(context, name.c_str());
    }
    return context;
}

}  // namespace vorn
