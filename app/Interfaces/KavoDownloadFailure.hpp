#pragma once

#include <string>

namespace vorn {

// Why a download failed, kept as what went wrong so the toast words it in the language shown: a kind the
// interface has words for, and where none fits the engine's or the system's own text.
struct KavoDownloadFailure {
    enum class Kind { network, diskFull, cancelled, destinationNotWritable, other };

    Kind kind = Kind::other;
    // Only for `other`; may be empty.
    std::string detail;

    bool operator==(const KavoDownloadFailure&) const = default;
};

}  // namespace vorn
