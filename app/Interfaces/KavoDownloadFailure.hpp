#pragma once

#include <string>

namespace vorn {

// Why a download failed, kept as what went wrong so the toast words it in the language shown: a kind the
// interface has words for, and the engine's or the system's own text.
struct KavoDownloadFailure {
    enum class Kind { network, diskFull, cancelled, destinationNotWritable, other };

    Kind kind = Kind::other;
    // What the engine or the system said, for the log; the toast shows it only for `other`. May be empty.
    std::string detail;

    bool operator==(const KavoDownloadFailure&) const = default;
};

}  // namespace vorn
