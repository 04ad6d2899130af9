#pragma once

#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <chrono>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn {

// A record lists its JSON members once, in a generic `list(record, fields)` beside its reader
// and writer, and `readJsonFields` and `writeJsonFields` both follow that list, so a member
// cannot be read without being written or the reverse. Each entry says how a missing member is
// taken:
//   fields.required(key, member)   missing or null fails; always written
//   fields.optional(key, member)   a std::optional: missing or null is none; left out when none
//   fields.orDefault(key, member)  missing or null keeps the member's starting value (or what the
//                                  fallback gives); always written
// A present value of the wrong type fails the record in each case. Nested records and lists of
// them are read by their own `fromJSON(json, where)` and written by their `toJSON()`. A member
// read in a stricter form than its type's ends with `readAs<Form>` (the form's `value` is kept;
// in a list, each element's); it is written as its own type. A map from text is a JSON object, its
// values read and written as list elements are.
template <typename Form>
struct JsonReadAs {};
template <typename Form>
inline constexpr JsonReadAs<Form> readAs{};

namespace json_record {

template <typename T>
struct ListOf {
    using type = void;
};
template <typename T>
struct ListOf<std::vector<T>> {
    using type = T;
};

template <typename T>
concept List = !std::is_void_v<typename ListOf<T>::type>;

template <typename T>
struct MapOf {
    using type = void;
};
template <typename T>
struct MapOf<std::map<std::string, T>> {
    using type = T;
};

template <typename T>
concept Map = !std::is_void_v<typename MapOf<T>::type>;

template <typename T>
concept Record = requires(const nlohmann::json& json, const std::string& where, const T& record) {
    T::fromJSON(json, where);
    { record.toJSON() } -> std::convertible_to<nlohmann::json>;
};

// A list's element type, or the type itself: what `readAs` names the form of.
template <typename T>
using Item = std::conditional_t<List<T>, typename ListOf<T>::type, T>;

template <typename Member, typename Form>
Member fromForm(Form form) {
    if constexpr (std::is_same_v<Member, Form>) {
        return form;
    } else if constexpr (requires { form.value; }) {
        return form.value;
    } else {
        return static_cast<Member>(form);
    }
}

// One list element, map value or nested record.
template <typename T, typename Form>
JsonResult<T> readElement(const nlohmann::json& value, const std::string& where) {
    if constexpr (Record<T>) {
        return T::fromJSON(value, where);
    } else if constexpr (Map<T>) {
        using Value = typename MapOf<T>::type;
        if (!value.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
        T map;
        for (const auto& [key, item] : value.items()) {
            auto read = readElement<Value, Item<Value>>(item, where + "." + key);
            if (!read) return tl::unexpected(read.error());
            map.emplace(key, std::move(*read));
        }
        return map;
    } else if constexpr (List<T>) {
        using Element = typename ListOf<T>::type;
        return JsonFields::readList<Element>(value, where, readElement<Element, Form>);
    } else {
        return JsonFields::readValue<Form>(value, where).map(fromForm<T, Form>);
    }
}

template <typename T>
nlohmann::json write(const T& value) {
    if constexpr (Record<T>) {
        return value.toJSON();
    } else if constexpr (Map<T>) {
        nlohmann::json::object_t map;
        for (const auto& [key, element] : value) map.emplace(key, write(element));
        return map;
    } else if constexpr (List<T>) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& element : value) list.push_back(write(element));
        return list;
    } else if constexpr (std::is_same_v<T, VornUUID>) {
        return value.toString();
    } else if constexpr (std::is_same_v<T, std::chrono::system_clock::time_point>) {
        return IsoDate::format(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::string(rawValue(value));
    } else {
        return nlohmann::json(value);
    }
}

// Missing or null: nothing (so too after an earlier failure).
template <typename T, typename Form>
std::optional<T> readOptional(JsonFields& fields, std::string_view key) {
    if constexpr (Record<T> || Map<T>) {
        return fields.optionalObject<T>(key, readElement<T, Form>);
    } else if constexpr (List<T>) {
        using Element = typename ListOf<T>::type;
        return fields.optionalList<Element>(key, readElement<Element, Form>);
    } else {
        auto value = fields.optional<Form>(key);
        if (!value) return std::nullopt;
        return fromForm<T>(std::move(*value));
    }
}

}  // namespace json_record

// Reads the members of a field list through a `JsonFields`, which keeps the first failure.
class JsonFieldReader {
public:
    explicit JsonFieldReader(JsonFields& fields) : fields_(fields) {}

    template <typename Member, typename Form = json_record::Item<Member>>
    void required(std::string_view key, Member& member, JsonReadAs<Form> = {}) {
        if constexpr (json_record::Record<Member> || json_record::Map<Member>) {
            member = fields_.requiredObject<Member>(key, json_record::readElement<Member, Form>);
        } else if constexpr (json_record::List<Member>) {
            using Element = typename json_record::ListOf<Member>::type;
            member = fields_.requiredList<Element>(key, json_record::readElement<Element, Form>);
        } else {
            member = json_record::fromForm<Member>(fields_.required<Form>(key));
        }
    }

    template <typename Value, typename Form = json_record::Item<Value>>
    void optional(std::string_view key, std::optional<Value>& member, JsonReadAs<Form> = {}) {
        member = json_record::readOptional<Value, Form>(fields_, key);
    }

    template <typename Member, typename Form = json_record::Item<Member>>
    void orDefault(std::string_view key, Member& member, JsonReadAs<Form> = {}) {
        if (auto value = json_record::readOptional<Member, Form>(fields_, key)) member = std::move(*value);
    }

    // The fallback is asked for only when the member is missing, after the members listed before it.
    template <typename Member, std::invocable Fallback>
    void orDefault(std::string_view key, Member& member, Fallback&& fallback) {
        auto value = json_record::readOptional<Member, Member>(fields_, key);
        member = value ? std::move(*value) : Member(fallback());
    }

private:
    JsonFields& fields_;
};

// Writes the members of a field list into one JSON object.
class JsonFieldWriter {
public:
    template <typename Member, typename Form = void>
    void required(std::string_view key, const Member& member, JsonReadAs<Form> = {}) {
        add(key, json_record::write(member));
    }

    template <typename Value, typename Form = void>
    void optional(std::string_view key, const std::optional<Value>& member, JsonReadAs<Form> = {}) {
        if (member) add(key, json_record::write(*member));
    }

    // A fallback or a form only matters to reading.
    template <typename Member, typename ReadOnly = JsonReadAs<void>>
    void orDefault(std::string_view key, const Member& member, ReadOnly&& = {}) {
        add(key, json_record::write(member));
    }

    nlohmann::json build() { return nlohmann::json(std::move(members_)); }

private:
    void add(std::string_view key, nlohmann::json value) {
        members_.insert_or_assign(std::string(key), std::move(value));
    }

    nlohmann::json::object_t members_;
};

// `start` with the members `list` reads from `object`; `where` names it in errors.
template <typename Record, typename List>
JsonResult<Record> readJsonFields(const nlohmann::json& object, std::string where, Record start, const List& list) {
    JsonFields fields(object, std::move(where));
    JsonFieldReader reader(fields);
    list(start, reader);
    return fields.finish(std::move(start));
}

template <typename Record, typename List>
nlohmann::json writeJsonFields(const Record& record, const List& list) {
    JsonFieldWriter writer;
    list(record, writer);
    return writer.build();
}

}  // namespace vorn
