#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace vorn {

// The model catalog's records list their members once, in a `catalogMembers(record, visit)`
// overload beside the record; reading and writing follow from the member types: a std::optional
// may be missing or null and is left out when written, every other member is required. Members
// that are records or lists of records are read and written by their own rules.
namespace catalog_io {

template <typename T>
struct OptionalOf {
    using type = void;
};
template <typename T>
struct OptionalOf<std::optional<T>> {
    using type = T;
};

template <typename T>
struct ListOf {
    using type = void;
};
template <typename T>
struct ListOf<std::vector<T>> {
    using type = T;
};

template <typename T>
concept Record = requires(const nlohmann::json& json, const std::string& where) {
    T::fromJSON(json, where);
};

template <typename T>
JsonResult<T> read(const nlohmann::json& value, const std::string& where) {
    using Element = typename ListOf<T>::type;
    if constexpr (Record<T>) {
        return T::fromJSON(value, where);
    } else if constexpr (!std::is_void_v<Element>) {
        return JsonFields::readList<Element>(value, where, read<Element>);
    } else {
        return JsonFields::readValue<T>(value, where);
    }
}

template <typename T>
nlohmann::json write(const T& value) {
    if constexpr (Record<T>) {
        return value.toJSON();
    } else if constexpr (!std::is_void_v<typename ListOf<T>::type>) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& element : value) list.push_back(write(element));
        return list;
    } else {
        return nlohmann::json(value);
    }
}

}  // namespace catalog_io

template <typename RecordType>
JsonResult<RecordType> readCatalogRecord(const nlohmann::json& object, const std::string& where) {
    JsonFields fields(object, where);
    RecordType record{};
    catalogMembers(record, [&]<typename Member>(const char* key, Member& member) {
        using Inner = typename catalog_io::OptionalOf<Member>::type;
        if constexpr (std::is_void_v<Inner>) {
            member = fields.requiredObject<Member>(key, catalog_io::read<Member>);
        } else {
            member = fields.optionalObject<Inner>(key, catalog_io::read<Inner>);
        }
    });
    return fields.finish(std::move(record));
}

template <typename RecordType>
nlohmann::json writeCatalogRecord(const RecordType& record) {
    nlohmann::json object = nlohmann::json::object();
    catalogMembers(record, [&]<typename Member>(const char* key, const Member& member) {
        if constexpr (std::is_void_v<typename catalog_io::OptionalOf<Member>::type>) {
            object[key] = catalog_io::write(member);
        } else if (member) {
            object[key] = catalog_io::write(*member);
        }
    });
    return object;
}

}  // namespace vorn
