#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

// The kit's immutable JSON value for tool schemas and tool-call arguments. Every number is a
// double; equality compares case and payload (numbers by IEEE comparison).
class AnySendableValue {
public:
    using Array = std::vector<AnySendableValue>;
    using Object = std::map<std::string, AnySendableValue>;

    AnySendableValue() = default;  // null

    static AnySendableValue string(std::string text) { return AnySendableValue(std::move(text)); }
    static AnySendableValue number(double value) { return AnySendableValue(value); }
    static AnySendableValue boolean(bool value) { return AnySendableValue(value); }
    static AnySendableValue array(Array elements) { return holding<Array>(std::move(elements)); }
    static AnySendableValue object(Object members) { return holding<Object>(std::move(members)); }
    static AnySendableValue null() { return AnySendableValue(std::monostate{}); }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const Array* asArray() const { return std::get_if<Array>(&value_); }
    const Object* asObject() const { return std::get_if<Object>(&value_); }

    // Texts as they are, Booleans as "true"/"false", whole numbers without a fraction, other
    // numbers in their shortest exact form; nothing for arrays, objects and null.
    std::optional<std::string> stringValue() const;
    // Booleans, and texts ("true", "1" and "yes" in any letter case are true, every other text false).
    std::optional<bool> boolValue() const;
    // Numbers truncated toward zero, texts of an optional sign and digits only; in the signed 64-bit range.
    std::optional<std::int64_t> intValue() const;

    // Plain JSON, as models and tools exchange it; numbers leave as doubles.
    nlohmann::json toFoundation() const;
    // Never fails: integers become numbers, Booleans stay Booleans, anything unknown becomes null.
    static AnySendableValue fromFoundation(const nlohmann::json& node);

    // The value's own keyed form, {"string": {"_0": "text"}} and so on; no file or wire format uses it.
    nlohmann::json toKeyedJSON() const;
    static JsonResult<AnySendableValue> fromKeyedJSON(const nlohmann::json& encoded);

    bool operator==(const AnySendableValue&) const = default;

private:
    using Storage = std::variant<std::string, double, bool, Array, Object, std::monostate>;
    explicit AnySendableValue(Storage value) : value_(std::move(value)) {}
    // Containers go straight into the storage: moving them through a temporary variant makes g++ 12
    // warn falsely that the moved-from container may be uninitialised.
    template <typename Container>
    static AnySendableValue holding(Container contents) {
        AnySendableValue value;
        value.value_.emplace<Container>(std::move(contents));
        return value;
    }

    Storage value_{std::monostate{}};
};

}  // namespace vorn
