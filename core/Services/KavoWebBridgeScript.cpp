#include "core/Services/KavoWebBridgeScript.hpp"

#include "kit/Utilities/JsonStringLiteral.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <VornPageScripts.hpp>

namespace vorn {
namespace {
const char* literal(bool value) { return value ? "true" : "false"; }
}  // namespace

std::string KavoWebBridgeScript::documentStartScript(bool initiallyMuted, bool preferDarkColorScheme,
                                                     std::string_view secret) {
    std::string script(page_scripts::page_bridge_js());
    script += "(";
    script += literal(initiallyMuted);
    script += ", ";
    script += literal(preferDarkColorScheme);
    script += ", ";
    script += jsonStringLiteral(messageHandlerName);
    script += ", ";
    script += jsonStringLiteral(secret);
    script += ");\n";
    return script;
}

std::string KavoWebBridgeScript::setMutedScript(bool muted) {
    return std::string("window.__vornKavoSetMuted && window.__vornKavoSetMuted(") + literal(muted) + ");";
}

std::optional<std::string> KavoWebBridgeScript::customCSSInjectionScript(std::string_view css) {
    const std::string_view trimmed = UnicodeText::trimmed(css);
    if (trimmed.empty()) return std::nullopt;
    return std::string(page_scripts::custom_css_js()) + "(" + jsonStringLiteral(trimmed) + ");\n";
}

}  // namespace vorn
