#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorn {

// Cuts a streamed answer into lines as its pieces arrive. A line ends at a line feed, a carriage
// return, or both; only complete lines are handed on, so a piece that ends inside a line (or
// inside a character) does not matter. A line longer than the limit ends the stream.
class VornAIStreamLines {
public:
    // Returns false to stop reading.
    using LineHandler = std::function<bool(std::string_view line)>;

    explicit VornAIStreamLines(std::size_t maxLineBytes = 1u << 20) : maxLineBytes_(maxLineBytes) {}

    // False when the handler stopped or a line outgrew the limit.
    bool feed(std::string_view piece, const LineHandler& onLine);
    // Hands on the last line when the answer ended without a line break.
    bool finish(const LineHandler& onLine);
    bool overflowed() const { return overflowed_; }

private:
    std::size_t maxLineBytes_;
    std::string pending_;
    bool overflowed_ = false;
};

}  // namespace vorn
