#pragma once

#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// Why a JSON value could not be read, with the path of the offending member.
struct JsonError {
    std::string message;
    bool operator==(const JsonError&) const = default;
};

template <typename T>
using JsonResult = tl::expected<T, JsonError>;

// An enumeration stored by the text of its case name: specialise with the names in case order
// (case k has the underlying value k).
template <typename E>
struct EnumRawValues;

template <typename E>
concept RawEnum = std::is_enum_v<E> && requires {
    EnumRawValues<E>::names;
};

template <RawEnum E>
constexpr std::string_view rawValue(E value) {
    return EnumRawValues<E>::names[static_cast<std::size_t>(value)];
}

// Exact, case-sensitive match against the case names.
template <RawEnum E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
    const auto& names = EnumRawValues<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

template <RawEnum E>
constexpr auto allCases() {
    std::array<E, EnumRawValues<E>::names.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<E>(i);
    return out;
}

// How one JSON value turns into T; nothing is coerced across JSON types.
template <typename T>
struct JsonValueReader;

template <>
struct JsonValueReader<std::string> {
    static constexpr std::string_view expected = "a string";
    static std::optional<std::string> read(const nlohmann::json& v);
};
template <>
struct JsonValueReader<bool> {
    static constexpr std::string_view expected = "true or false";
    static std::optional<bool> read(const nlohmann::json& v);
};
// A whole number in the signed 64-bit range (3.0 counts as whole; 2.5 does not).
template <>
struct JsonValueReader<std::int64_t> {
    static constexpr std::string_view expected = "a whole number";
    static std::optional<std::int64_t> read(const nlohmann::json& v);
};
template <>
struct JsonValueReader<std::uint32_t> {
    static constexpr std::string_view expected = "a whole number from 0 to 4294967295";
    static std::optional<std::uint32_t> read(const nlohmann::json& v);
};
template <>
struct JsonValueReader<double> {
    static constexpr std::string_view expected = "a number";
    static std::optional<double> read(const nlohmann::json& v);
};
template <>
struct JsonValueReader<VornUUID> {
    static constexpr std::string_view expected = "a UUID string";
    static std::optional<VornUUID> read(const nlohmann::json& v);
};
template <>
struct JsonValueReader<std::chrono::system_clock::time_point> {
    static constexpr std::string_view expected = "an ISO 8601 date string";
    static std::optional<std::chrono::system_clock::time_point> read(const nlohmann::json& v);
};
template <RawEnum E>
struct JsonValueReader<E> {
    static constexpr std::string_view expected = "a known case name";
    static std::optional<E> read(const nlohmann::json& v) {
        const auto* text = v.get_ptr<const std::string*>();
        return text ? fromRawValue<E>(*text) : std::nullopt;
    }
};

// Typed access to the members of one JSON object. Tolerant reads give a fallback for a missing
// or null member; strict reads need the member. A present value of the wrong type always fails.
// The first failure sticks: later reads return fallbacks and `finish` reports that failure.
class JsonFields {
public:
    // `where` names the object in error messages, e.g. "services[2]".
    JsonFields(const nlohmann::json& object, std::string where);

    // Missing or null: `fallback`.
    template <typename T>
    T value(std::string_view key, T fallback) {
        auto v = optional<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }

    // Missing or null: nothing.
    template <typename T>
    std::optional<T> optional(std::string_view key) {
        const auto* member = find(key);
        if (!member || member->is_null()) return std::nullopt;
        return convert<T>(key, *member);
    }

    // Missing or null fails.
    template <typename T>
    T required(std::string_view key) {
        const auto* member = findRequired(key);
        if (!member) return T{};
        auto v = convert<T>(key, *member);
        return v ? std::move(*v) : T{};
    }

    // An array member whose elements are read by `readElement` (JsonResult<T>(const json&, where)).
    template <typename T, typename Reader>
    std::vector<T> requiredList(std::string_view key, Reader&& readElement) {
        const auto* member = findRequired(key);
        if (!member) return {};
        auto list = readList<T>(*member, memberPath(key), readElement);
        if (!list) {
            fail(list.error());
            return {};
        }
        return std::move(*list);
    }

    // A nested object read by `readObject` (JsonResult<T>(const json&, where)); missing or null fails.
    template <typename T, typename Reader>
    T requiredObject(std::string_view key, Reader&& readObject) {
        const auto* member = findRequired(key);
        if (!member) return T{};
        auto v = readObject(*member, memberPath(key));
        if (!v) {
            fail(v.error());
            return T{};
        }
        return std::move(*v);
    }

    // A nested object read by `readObject` (JsonResult<T>(const json&, where)); missing or null: nothing.
    template <typename T, typename Reader>
    std::optional<T> optionalObject(std::string_view key, Reader&& readObject) {
        const auto* member = find(key);
        if (!member || member->is_null()) return std::nullopt;
        auto v = readObject(*member, memberPath(key));
        if (!v) {
            fail(v.error());
            return std::nullopt;
        }
        return std::move(*v);
    }

    // An array member whose elements are read by `readElement`; missing or null: nothing.
    template <typename T, typename Reader>
    std::optional<std::vector<T>> optionalList(std::string_view key, Reader&& readElement) {
        const auto* member = find(key);
        if (!member || member->is_null()) return std::nullopt;
        auto list = readList<T>(*member, memberPath(key), readElement);
        if (!list) {
            fail(list.error());
            return std::nullopt;
        }
        return std::move(*list);
    }

    bool ok() const { return !error_; }

    // The read value, or the first failure.
    template <typename T>
    JsonResult<T> finish(T value) const {
        if (error_) return tl::unexpected(*error_);
        return value;
    }

    // Reads every element of a JSON array; one unreadable element fails the whole list.
    template <typename T, typename Reader>
    static JsonResult<std::vector<T>> readList(const nlohmann::json& array, const std::string& where,
                                               Reader&& readElement) {
        if (!array.is_array()) return tl::unexpected(JsonError{where + ": expected an array"});
        std::vector<T> out;
        out.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            auto element = readElement(array[i], where + "[" + std::to_string(i) + "]");
            if (!element) return tl::unexpected(element.error());
            out.push_back(std::move(*element));
        }
        return out;
    }

    // One plain value as a list element reader: JsonFields::readValue<std::string>.
    template <typename T>
    static JsonResult<T> readValue(const nlohmann::json& v, const std::string& where) {
        auto r = JsonValueReader<T>::read(v);
        if (!r) return tl::unexpected(JsonError{where + ": expected " + std::string(JsonValueReader<T>::expected)});
        return std::move(*r);
    }

    // Parses text without exceptions; a syntax error becomes a JsonError.
    static JsonResult<nlohmann::json> parse(std::string_view text);

private:
    const nlohmann::json* find(std::string_view key);
    const nlohmann::json* findRequired(std::string_view key);
    std::string memberPath(std::string_view key) const;
    void fail(JsonError error);

    template <typename T>
    std::optional<T> convert(std::string_view key, const nlohmann::json& member) {
        if (error_) return std::nullopt;
        auto v = JsonValueReader<T>::read(member);
        if (!v) failType(key, member, JsonValueReader<T>::expected);
        return v;
    }
    void failType(std::string_view key, const nlohmann::json& member, std::string_view expected);

    const nlohmann::json& object_;
    std::string where_;
    std::optional<JsonError> error_;
};

// Builds a JSON object member by member. Members added in ascending key order go in at the end
// without a search, which keeps writing long lists cheap; any order still gives the same object.
class JsonObjectBuilder {
public:
    template <typename V>
    JsonObjectBuilder& add(std::string_view key, V&& value) {
        members_.emplace_hint(members_.end(), key, nlohmann::json(std::forward<V>(value)));
        return *this;
    }
    // Leaves the key out when the value is absent.
    template <typename V>
    JsonObjectBuilder& addIfPresent(std::string_view key, const std::optional<V>& value) {
        if (value) add(key, *value);
        return *this;
    }
    // Hands the members over; the builder is empty afterwards.
    nlohmann::json build() { return nlohmann::json(std::move(members_)); }

private:
    nlohmann::json::object_t members_;
};

}  // namespace vorn
