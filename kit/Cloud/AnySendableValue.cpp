#include "kit/Cloud/AnySendableValue.hpp"

#include "kit/Utilities/UnicodeText.hpp"

#include <charconv>
#include <cmath>

namespace vorn {
namespace {

constexpr std::array<std::string_view, 6> caseNames = {"string", "number", "bool", "array", "object", "null"};

// Doubles from -2^63 up to (not including) 2^63 truncate into a signed 64-bit integer.
std::optional<std::int64_t> truncatedInteger(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    double t = std::trunc(x);
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

std::string numberText(double x) {
    if (x - std::trunc(x) == 0.0) {
        if (auto whole = truncatedInteger(x)) return std::to_string(*whole);
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

std::optional<std::int64_t> integerText(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // Parse with the sign so that the minimum value fits.
    std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    auto result = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (result.ec != std::errc() || result.ptr != signedDigits.data() + signedDigits.size()) return std::nullopt;
    return value;
}

JsonError mismatch(const std::string& where, std::string_view expected) {
    return JsonError{where + ": expected " + std::string(expected)};
}

JsonResult<AnySendableValue> decodeKeyed(const nlohmann::json& encoded, const std::string& where) {
    if (!encoded.is_object()) return tl::unexpected(mismatch(where, "an object"));
    std::string_view found;
    int count = 0;
    for (auto name : caseNames) {
        if (encoded.contains(name)) {
            found = name;
            ++count;
        }
    }
    if (count != 1) return tl::unexpected(JsonError{"Invalid number of keys found, expected one."});
    const auto& inner = encoded[std::string(found)];
    std::string at = where + "." + std::string(found);
    if (!inner.is_object()) return tl::unexpected(mismatch(at, "an object"));
    if (found == "null") return AnySendableValue::null();
    auto payload = inner.find("_0");
    if (payload == inner.end()) return tl::unexpected(JsonError{at + "._0: missing"});
    at += "._0";
    if (found == "string") {
        if (!payload->is_string()) return tl::unexpected(mismatch(at, "a string"));
        return AnySendableValue::string(payload->get<std::string>());
    }
    if (found == "number") {
        if (!payload->is_number()) return tl::unexpected(mismatch(at, "a number"));
        return AnySendableValue::number(payload->get<double>());
    }
    if (found == "bool") {
        if (!payload->is_boolean()) return tl::unexpected(mismatch(at, "true or false"));
        return AnySendableValue::boolean(payload->get<bool>());
    }
    if (found == "array") {
        auto elements = JsonFields::readList<AnySendableValue>(*payload, at, decodeKeyed);
        if (!elements) return tl::unexpected(elements.error());
        return AnySendableValue::array(std::move(*elements));
    }
    if (!payload->is_object()) return tl::unexpected(mismatch(at, "an object"));
    AnySendableValue::Object members;
    for (const auto& [key, member] : payload->items()) {
        auto value = decodeKeyed(member, at + "." + key);
        if (!value) return tl::unexpected(value.error());
        members.emplace(key, std::move(*value));
    }
    return AnySendableValue::object(std::move(members));
}

}  // namespace

std::optional<std::string> AnySendableValue::stringValue() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* b = std::get_if<bool>(&value_)) return std::string(*b ? "true" : "false");
    if (const auto* x = std::get_if<double>(&value_)) return numberText(*x);
    return std::nullopt;
}

std::optional<bool> AnySendableValue::boolValue() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    if (const auto* text = std::get_if<std::string>(&value_)) {
        auto lower = UnicodeText::lowercased(*text);
        return lower == "true" || lower == "1" || lower == "yes";
    }
    return std::nullopt;
}

std::optional<std::int64_t> AnySendableValue::intValue() const {
    if (const auto* x = std::get_if<double>(&value_)) return truncatedInteger(*x);
    if (const auto* text = std::get_if<std::string>(&value_)) return integerText(*text);
    return std::nullopt;
}

nlohmann::json AnySendableValue::toFoundation() const {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Array>) {
                auto out = nlohmann::json::array();
                for (const auto& element : v) out.push_back(element.toFoundation());
                return out;
            } else if constexpr (std::is_same_v<T, Object>) {
                auto out = nlohmann::json::object();
                for (const auto& [key, member] : v) out[key] = member.toFoundation();
                return out;
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else {
                return v;
            }
        },
        value_);
}

AnySendableValue AnySendableValue::fromFoundation(const nlohmann::json& node) {
    switch (node.type()) {
        case nlohmann::json::value_t::string:
            return string(node.get<std::string>());
        case nlohmann::json::value_t::boolean:
            return boolean(node.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return number(node.get<double>());
        case nlohmann::json::value_t::array: {
            Array elements;
            elements.reserve(node.size());
            for (const auto& element : node) elements.push_back(fromFoundation(element));
            return array(std::move(elements));
        }
        case nlohmann::json::value_t::object: {
            Object members;
            for (const auto& [key, member] : node.items()) members.insert_or_assign(key, fromFoundation(member));
            return object(std::move(members));
        }
        default:
            return null();
    }
}

nlohmann::json AnySendableValue::toKeyedJSON() const {
    auto name = std::string(caseNames[value_.index()]);
    if (isNull()) return {{name, nlohmann::json::object()}};
    nlohmann::json payload;
    if (const auto* elements = asArray()) {
        payload = nlohmann::json::array();
        for (const auto& element : *elements) payload.push_back(element.toKeyedJSON());
    } else if (const auto* members = asObject()) {
        payload = nlohmann::json::object();
        for (const auto& [key, member] : *members) payload[key] = member.toKeyedJSON();
    } else {
        payload = toFoundation();
    }
    return {{name, {{"_0", std::move(payload)}}}};
}

JsonResult<AnySendableValue> AnySendableValue::fromKeyedJSON(const nlohmann::json& encoded) {
    return decodeKeyed(encoded, "value");
}

}  // namespace vorn
