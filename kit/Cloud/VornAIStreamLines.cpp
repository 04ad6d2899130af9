/*
 * Gathers streamed text in pending_ until a line break arrives, then hands the line to the handler
 * and empties the buffer. After the last piece, finish must be called, or an unterminated line is
 * never delivered. The text "a\r\nb" gives "a", then an empty line, and leaves "b" pending.
 */
#include "kit/Cloud/VornAIStreamLines.hpp"

namespace vorn {

bool VornAIStreamLines::feed(std::string_view piece, const LineHandler& onLine) {
    while (!piece.empty()) {
        const auto end = piece.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            pending_.append(piece);
            break;
        }
        pending_.append(piece.substr(0, end));
        piece.remove_prefix(end + 1);
        if (pending_.size() > maxLineBytes_) {
            overflowed_ = true;
            return false;
        }
        // The handler sees a view of pending_, which is valid only during the call.
        const bool goOn = onLine(pending_);
        pending_.clear();
        if (!goOn) return false;
    }
    // An unfinished line counts against the limit too, so a stream without line breaks is also
    // stopped.
    if (pending_.size() > maxLineBytes_) {
        overflowed_ = true;
        return false;
    }
    return true;
}

bool VornAIStreamLines::finish(const LineHandler& onLine) {
    if (pending_.empty()) return true;
    const bool goOn = onLine(pending_);
    pending_.clear();
    return goOn;
}

}  // namespace vorn
