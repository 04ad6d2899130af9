/*
 * Writes a JSON value as indented text by walking it recursively and appending to a single string.
 * `prettyJSON` owns that string and lends it to a `PrettyWriter`, whose `write` picks a routine by
 * the value's type; the object and array routines call `write` again for their children, one level
 * deeper. A value writes only its own text, while the container around it supplies the commas,
 * line breaks and indentation. Object keys and string values share one escaping routine, which
 * also repairs bad UTF-8.
 */
#include "kit/Utilities/PrettyJson.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vorn {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t validSequenceLength(std::string_view s) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte unchecked, so `s` must not be empty; `writeString` calls this only
    // while text remains.
    unsigned char b0 = byte(0);
    std::size_t length;
    // The range allowed for the second byte. Some lead bytes narrow it below; later bytes may take
    // the full 0x80 to 0xBF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and 0x80 to 0xBF only continue a
    // sequence, so these fall through to 0.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        length = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // Without this, E0 9F BF would pass as U+07FF, which already fits in two bytes.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        // F4 90 80 80 would be U+110000, one past the last code point.
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below: a sequence cut off by the end of the text would otherwise
    // be read past the view.
    if (s.size() < length) return 0;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Keeps a reference to the caller's string, which must outlive the writer.
class PrettyWriter {
public:
    explicit PrettyWriter(std::string& out) : out_(out) {}

    // `depth` is the level of the line the value starts on. The value's first character goes where
    // the output stands, so only later lines are indented: {"a":[1]} puts "a" after two spaces, 1
    // after four and the closing ] after two.
    void write(const nlohmann::json& v, int depth) {
        switch (v.type()) {
            case nlohmann::json::value_t::object:
                writeObject(v, depth);
                break;
            case nlohmann::json::value_t::array:
                writeArray(v, depth);
                break;
            case nlohmann::json::value_t::string:
                writeString(*v.get_ptr<const std::string*>());
                break;
            case nlohmann::json::value_t::boolean:
                out_ += v.get<bool>() ? "true" : "false";
                break;
            case nlohmann::json::value_t::number_integer:
                writeInteger(v.get<std::int64_t>());
                break;
            case nlohmann::json::value_t::number_unsigned:
                // Kept apart from the signed case because values above 2^63 - 1 do not fit in
                // `std::int64_t`.
                writeInteger(v.get<std::uint64_t>());
                break;
            case nlohmann::json::value_t::number_float:
                writeDouble(v.get<double>());
                break;
            // Null lands here, and so do the library's binary and discarded values, which have no
            // JSON text of their own.
            default:
                out_ += "null";
                break;
        }
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, ' '); }

    void writeObject(const nlohmann::json& v, int depth) {
        if (v.empty()) {
            out_ += "{}";
            return;
        }
        out_ += "{\n";
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            // The comma goes before each member but the first, so none trails the last one.
            if (!first) out_ += ",\n";
            first = false;
            indent(depth + 1);
            writeString(key);
            out_ += " : ";
            write(member, depth + 1);
        }
        out_ += '\n';
        indent(depth);
        out_ += '}';
    }

    void writeArray(const nlohmann::json& v, int depth) {
        if (v.empty()) {
            out_ += "[]";
            return;
        }
        out_ += "[\n";
        bool first = true;
        for (const auto& element : v) {
            if (!first) out_ += ",\n";
            first = false;
            indent(depth + 1);
            write(element, depth + 1);
        }
        out_ += '\n';
        indent(depth);
        out_ += ']';
    }

    void writeString(std::string_view s) {
        static constexpr char hex[] = "0123456789abcdef";
        out_ += '"';
        while (!s.empty()) {
            auto c = static_cast<unsigned char>(s.front());
            if (c >= 0x80) {
                std::size_t n = validSequenceLength(s);
                // Skips just one byte of a broken sequence, so that good text after it survives:
                // E2 82 41 becomes U+FFFD, U+FFFD, "A".
                if (n == 0) {
                    out_ += replacementCharacter;
                    n = 1;
                } else {
                    out_.append(s.data(), n);
                }
                s.remove_prefix(n);
                continue;
            }
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '/':
                    out_ += "\\/";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out_ += "\\u00";
                        out_ += hex[c >> 4];
                        out_ += hex[c & 0x0F];
                    } else {
                        out_ += static_cast<char>(c);
                    }
            }
            s.remove_prefix(1);
        }
        out_ += '"';
    }

    template <typename Int>
    void writeInteger(Int value) {
        // The longest 64-bit integers take 20 characters, sign included, so the conversion cannot
        // run out of room and its error code is not read.
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }

    void writeDouble(double value) {
        // JSON has no notation for NaN or infinity.
        if (!std::isfinite(value)) {
            out_ += "null";
            return;
        }
        // Whole values below 2^53 are exact as integers and read back as the same double.
        if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0) {
            writeInteger(static_cast<std::int64_t>(value));
            return;
        }
        // Without a precision, `to_chars` writes the shortest digits that read back as the same
        // double, at most 24 characters.
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }

    std::string& out_;
};

}  // namespace

std::string prettyJSON(const nlohmann::json& value) {
    std::string out;
    PrettyWriter(out).write(value, 0);
    return out;
}

}  // namespace vorn
