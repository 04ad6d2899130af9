/*
 * Assembles JavaScript programs as text for a web page and turns a snapshot's JSON reply into
 * short lines. Each script builder clamps its numbers, quotes its strings with jsonStringLiteral
 * and hands the call to program(), which puts the helper files in front of it.
 * formatCompactSnapshot works the other way and reads its fields through helpers that fall back to
 * an empty or absent value on a wrong type. isRiskyAction stands apart: it compares texts with the
 * two lists in the header, and no builder calls it. No state is kept between calls.
 */
#include "kit/Cloud/VornWebPageAgentBridge.hpp"

#include "kit/Utilities/JsonStringLiteral.hpp"
#include "kit/Utilities/PageJsonReader.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <VornPageAgentScripts.hpp>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace vorn {
namespace {

namespace js = page_agent_scripts;

// One immediately invoked function: the helper files, then the call with literal arguments.
std::string program(std::initializer_list<std::string_view> files, std::string_view call) {
    // The function wrapper keeps the helpers' declarations out of the global scope, and the value
    // of the call becomes the value of the whole expression.
    std::string out = "(function () {\n";
    for (const auto file : files) {
        out += file;
        // The newline ends a line comment at the end of a helper file, which would otherwise
        // swallow the code that follows.
        out += "\n";
    }
    out += "return ";
    out += call;
    out += ";\n})()";
    return out;
}

std::string number(int value) { return std::to_string(value); }

// A missing key and a value of another type both give an empty string, so callers treat the two
// alike.
std::string stringField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> stringArray(const nlohmann::json& object, const char* key) {
    std::vector<std::string> out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const auto& item : *it) {
        // A single item that is not a string empties the whole result: ["a", 1] gives no lines
        // rather than one.
        if (!item.is_string()) return {};
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::optional<long long> integerField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    // A number written as 3.0 is a float to the JSON library and counts as absent here.
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<long long>();
}

bool isTrue(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\n";
        out += lines[i];
    }
    return out;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Whole-word test: the borders are spaces or the ends of the text, and a word directly after = or
// inside double quotes counts too. So "pay" matches "pay now" and "type=pay", but not "payload".
bool matchesWord(const std::string& probe, std::string_view word) {
    const std::string w(word);
    return probe == w || contains(probe, " " + w + " ") || probe.starts_with(w + " ") || probe.ends_with(" " + w) ||
           contains(probe, "=" + w) || contains(probe, "\"" + w + "\"");
}

}  // namespace

std::string VornWebPageAgentBridge::snapshotScript(int maxNodes, int maxTextChars, std::string_view mode, bool diff) {
    // Limits out of range move to the nearest bound: a maxNodes of 5 becomes 10, and 500 becomes
    // 200.
    const std::string call = "vornAgentSnapshot(" + number(std::clamp(maxNodes, 10, 200)) + ", " +
                             number(std::clamp(maxTextChars, 400, 16000)) + ", " + jsonStringLiteral(mode) + ", " +
                             (diff ? "true" : "false") + ")";
    return program({js::agent_highlight_js(), js::agent_snapshot_js()}, call);
}

std::string VornWebPageAgentBridge::formatCompactSnapshot(std::string_view json) {
    const auto parsed = PageJsonReader::parse(json);
    if (!parsed || !parsed->is_object()) return std::string(json);
    const auto& root = *parsed;
    std::string title = stringField(root, "title");
    if (title.empty()) title = "(untitled)";
    const std::string url = stringField(root, "url");
    std::vector<std::string> lines;
    if (isTrue(root, "isDiff")) {
        // The unchanged flag counts only inside a diff, and it returns before any list is read.
        if (isTrue(root, "unchanged")) {
            return "PAGE (DIFF \xC2\xB7 UNCHANGED): " + title + " | " + url + "\nNo changes since previous snapshot.";
        }
        const auto added = stringArray(root, "addedElements");
        const long long removed = integerField(root, "removedCount").value_or(0);
        const std::string addedText = stringField(root, "addedText");
        // Without a nodeCount the number of added lines stands in for the total: three added lines
        // and no counts give "[total refs: 3, +3/-0]".
        const long long total = integerField(root, "nodeCount").value_or(static_cast<long long>(added.size()));
        lines.push_back("PAGE (DIFF): " + title + " | " + url + " [total refs: " + std::to_string(total) + ", +" +
                        std::to_string(added.size()) + "/-" + std::to_string(removed) + "]");
        // Headings appear only with content beneath them, so a diff that only removed elements is
        // a single line.
        if (!added.empty()) {
            lines.push_back("NEW REFS (" + std::to_string(added.size()) + "):");
            lines.insert(lines.end(), added.begin(), added.end());
        }
        if (!addedText.empty()) {
            lines.push_back("NEW CONTENT:");
            lines.push_back(addedText);
        }
        return join(lines);
    }
    lines.push_back("PAGE: " + title + " | " + url);
    // A full snapshot carries "elements" and "text", where a diff carries "addedElements" and
    // "addedText".
    const auto elements = stringArray(root, "elements");
    if (!elements.empty()) {
        lines.push_back("REFS (" + std::to_string(elements.size()) + "):");
        lines.insert(lines.end(), elements.begin(), elements.end());
    }
    if (const std::string text = stringField(root, "text"); !text.empty()) {
        lines.push_back("CONTENT:");
        lines.push_back(text);
    }
    return join(lines);
}

std::string VornWebPageAgentBridge::extractTextScript(int maxChars) {
    return program({js::agent_highlight_js(), js::agent_extract_js()},
                   "vornAgentExtract(" + number(std::clamp(maxChars, 500, 20000)) + ")");
}

std::string VornWebPageAgentBridge::inspectTargetScript(std::string_view target) {
    return program({js::agent_target_js(), js::agent_inspect_js()},
                   "vornAgentInspect(" + jsonStringLiteral(target) + ")");
}

std::string VornWebPageAgentBridge::clickScript(std::string_view target, std::optional<std::string_view> label) {
    // An absent label becomes an empty string literal, so the JavaScript function gets two
    // arguments in every case.
    return program({js::agent_target_js(), js::agent_highlight_js(), js::agent_click_js()},
                   "vornAgentClick(" + jsonStringLiteral(target) + ", " + jsonStringLiteral(label.value_or("")) + ")");
}

std::string VornWebPageAgentBridge::fillScript(std::string_view target, std::string_view value,
                                               std::optional<std::string_view> label) {
    // The fallback is for an absent label only; a label that is present but empty goes through as
    // empty.
    return program({js::agent_target_js(), js::agent_highlight_js(), js::agent_fill_js()},
                   "vornAgentFill(" + jsonStringLiteral(target) + ", " + jsonStringLiteral(value) + ", " +
                       jsonStringLiteral(label.value_or("Draft")) + ")");
}

std::string VornWebPageAgentBridge::pressKeyScript(std::string_view key) {
    return program({js::agent_press_key_js()}, "vornAgentPressKey(" + jsonStringLiteral(key) + ")");
}

std::string VornWebPageAgentBridge::scrollScript(std::string_view direction, int amount) {
    // The direction is lower-cased before quoting, so "Down" and "down" give the same program; an
    // amount of 10 becomes 80.
    return program({js::agent_scroll_js()}, "vornAgentScroll(" + jsonStringLiteral(UnicodeText::lowercased(direction)) +
                                                ", " + number(std::clamp(amount, 80, 3000)) + ")");
}

bool VornWebPageAgentBridge::isRiskyAction(std::string_view target, std::optional<std::string_view> label,
                                           std::optional<std::string_view> resolvedElementText) {
    // The spaces keep a word in one part bordered from its neighbours. A phrase such as "confirm
    // payment" can therefore also match across two parts.
    const std::string joined = std::string(target) + " " + std::string(label.value_or("")) + " " +
                               std::string(resolvedElementText.value_or(""));
    // Trimming drops the spaces that absent parts leave; without it three empty parts would still
    // be two spaces and not count as empty below.
    const std::string probe(UnicodeText::trimmed(UnicodeText::lowercased(joined)));
    if (probe.empty()) return false;
    // Markers count anywhere in the text, while the word list below needs borders: "order" does
    // not match "border".
    if (std::any_of(sendButtonMarkers.begin(), sendButtonMarkers.end(),
                    [&](std::string_view marker) { return contains(probe, marker); })) {
        return true;
    }
    return std::any_of(riskyButtonPatterns.begin(), riskyButtonPatterns.end(),
                       [&](std::string_view word) { return matchesWord(probe, word); });
}

}  // namespace vorn
