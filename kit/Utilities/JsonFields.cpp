/*
 * Turns members of a parsed JSON object into typed C++ values and remembers the first thing that
 * went wrong. A typed read looks its member up through find or findRequired and hands it to the
 * JsonValueReader for the wanted type; an empty result there becomes an error through failType.
 * The value readers return just an optional, and JsonFields adds the path and the wording. Because
 * object_ is held by reference, the object passed in must outlive the JsonFields made from it.
 */
#include "kit/Utilities/JsonFields.hpp"

#include <cmath>
#include <limits>

namespace vorn {
namespace {

// A JSON number as a whole value when it is one (an integer, or a double without fraction).
template <typename Int>
std::optional<Int> wholeNumber(const nlohmann::json& v) {
    // Unsigned comes first because is_number_integer is also true for unsigned values; 2^63 read
    // through the signed branch would wrap to a negative number instead of being refused here.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
        return static_cast<Int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        // An int64_t needs no check, as the stored type has the same range; for uint32_t, -1 fails
        // the sign test before the cast could turn it into a huge value.
        if constexpr (std::is_unsigned_v<Int>) {
            if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<Int>::max()) return std::nullopt;
        }
        return static_cast<Int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 2^63 itself is out of range; every double below it that is whole fits.
        constexpr double upper = std::is_unsigned_v<Int> ? static_cast<double>(std::numeric_limits<Int>::max()) + 1.0
                                                         : 9223372036854775808.0;
        constexpr double lower = std::is_unsigned_v<Int> ? 0.0 : -9223372036854775808.0;
        // Casting a double outside the target's range is undefined, so the range is settled first.
        // For uint32_t, upper is 4294967296.0: 4294967295.0 passes and 4294967296.0 does not.
        if (!std::isfinite(d) || std::trunc(d) != d || d < lower || d >= upper) return std::nullopt;
        return static_cast<Int>(d);
    }
    return std::nullopt;
}

std::string_view typeName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_float:
            return "a number with a fraction";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        default:
            return "an unsupported value";
    }
}

}  // namespace

std::optional<std::string> JsonValueReader<std::string>::read(const nlohmann::json& v) {
    if (const auto* s = v.get_ptr<const std::string*>()) return *s;
    return std::nullopt;
}

std::optional<bool> JsonValueReader<bool>::read(const nlohmann::json& v) {
    if (const auto* b = v.get_ptr<const bool*>()) return *b;
    return std::nullopt;
}

std::optional<std::int64_t> JsonValueReader<std::int64_t>::read(const nlohmann::json& v) {
    return wholeNumber<std::int64_t>(v);
}

std::optional<std::uint32_t> JsonValueReader<std::uint32_t>::read(const nlohmann::json& v) {
    return wholeNumber<std::uint32_t>(v);
}

std::optional<double> JsonValueReader<double>::read(const nlohmann::json& v) {
    // Whole numbers are accepted too, so 3 reads as 3.0; other types stop here because get would
    // throw on them.
    if (!v.is_number()) return std::nullopt;
    return v.get<double>();
}

std::optional<VornUUID> JsonValueReader<VornUUID>::read(const nlohmann::json& v) {
    const auto* s = v.get_ptr<const std::string*>();
    return s ? VornUUID::parse(*s) : std::nullopt;
}

std::optional<std::chrono::system_clock::time_point> JsonValueReader<std::chrono::system_clock::time_point>::read(
    const nlohmann::json& v) {
    const auto* s = v.get_ptr<const std::string*>();
    return s ? IsoDate::parse(*s) : std::nullopt;
}

JsonFields::JsonFields(const nlohmann::json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) fail({where_ + ": expected an object, found " + std::string(typeName(object_))});
}

const nlohmann::json* JsonFields::find(std::string_view key) {
    if (error_) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

const nlohmann::json* JsonFields::findRequired(std::string_view key) {
    if (error_) return nullptr;
    const auto* member = find(key);
    if (!member) {
        fail({memberPath(key) + ": missing"});
        return nullptr;
    }
    if (member->is_null()) {
        fail({memberPath(key) + ": null where a value is required"});
        return nullptr;
    }
    return member;
}

// With where_ "services[2]" and key "name" this gives "services[2].name"; an empty where_ gives
// just "name".
std::string JsonFields::memberPath(std::string_view key) const {
    std::string path = where_;
    if (!path.empty()) path += '.';
    path += key;
    return path;
}

void JsonFields::fail(JsonError error) {
    if (!error_) error_ = std::move(error);
}

void JsonFields::failType(std::string_view key, const nlohmann::json& member, std::string_view expected) {
    // Short texts are quoted (an unknown case name); long ones could be anything.
    const auto* text = member.get_ptr<const std::string*>();
    // The limit counts bytes, not characters: a text of 40 bytes is quoted, one of 41 is reported
    // as "a string".
    std::string found = text && text->size() <= 40 ? "\"" + *text + "\"" : std::string(typeName(member));
    fail({memberPath(key) + ": expected " + std::string(expected) + ", found " + found});
}

JsonResult<nlohmann::json> JsonFields::parse(std::string_view text) {
    auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error shows up as a discarded value; the valid text null is a
    // different value and is returned.
    if (value.is_discarded()) return tl::unexpected(JsonError{"not valid JSON"});
    return value;
}

}  // namespace vorn
