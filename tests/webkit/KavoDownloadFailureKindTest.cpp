/*
 * Checks how a failed download is sorted into the kind of failure shown to the user, from a
 * GError, from an errno value and from the state of the destination folder. A table pairs each
 * error with a destination and the expected kind, and most rows use a roomy destination so that
 * the error code alone decides. Only the last test looks at a real folder.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "app/Web/KavoDownloadFailureKind.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn::test {
namespace {

using Kind = KavoDownloadFailure::Kind;
using Destination = KavoDownloadFailureKind::Destination;

// The 64-bit type matters: 40 * gib would not fit into 32 bits.
constexpr std::uint64_t kib = 1024, mib = kib * kib, gib = kib * mib;
// Taken from the code under test, so the boundary rows below follow if the slack changes.
constexpr auto slack = KavoDownloadFailureKind::fullDiskSlack;

// Every error keeps its own words for the log, whatever its kind. Where the engine could not write, the
// destination as it stood then tells a full disk from a folder closed to the user.
TEST(KavoDownloadFailureKindTest, EachErrorHasTheKindTheToastWordsWithItsOwnWords) {
    // Writable, with 40 GiB free and 300 KiB received, so nothing about this destination suggests
    // a failure of its own.
    const Destination roomy{true, 40 * gib, 300 * kib};
    struct Case {
        // Serves both as the message put into the error and as the label printed when a row fails.
        const char* what;
        GQuark domain;
        int code;
        Destination destination;
        Kind kind;
    };
    // For the engine's destination error, a closed folder wins even with only 10 KiB free.
    // Otherwise the disk counts as full when the free bytes are at most the received bytes plus
    // the slack, since deleting the partial file gives its room back. With 8 MiB received, 8 MiB +
    // slack free is still full and one byte more is not. The largest 64-bit value means the free
    // room is unknown and must not be taken for a full disk.
    const Case cases[] = {
        {"the download's network failed", WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_NETWORK, roomy, Kind::network},
        {"the download was cancelled", WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER, roomy,
         Kind::cancelled},
        {"a closed folder",
         WEBKIT_DOWNLOAD_ERROR,
         WEBKIT_DOWNLOAD_ERROR_DESTINATION,
         {false, 40 * gib, 0},
         Kind::destinationNotWritable},
        {"a closed folder on a nearly full disk",
         WEBKIT_DOWNLOAD_ERROR,
         WEBKIT_DOWNLOAD_ERROR_DESTINATION,
         {false, 10 * kib, 300 * kib},
         Kind::destinationNotWritable},
        {"a disk filled, what was written still there",
         WEBKIT_DOWNLOAD_ERROR,
         WEBKIT_DOWNLOAD_ERROR_DESTINATION,
         {true, 0, 300 * kib},
         Kind::diskFull},
        {"a disk filled, what was written deleted",
         WEBKIT_DOWNLOAD_ERROR,
         WEBKIT_DOWNLOAD_ERROR_DESTINATION,
         {true, 256 * kib, 250 * kib},
         Kind::diskFull},
        {"a disk with just the slack more room",
         WEBKIT_DOWNLOAD_ERROR,
         WEBKIT_DOWNLOAD_ERROR_DESTINATION,
         {true, 8 * mib + slack, 8 * mib},
         Kind::diskFull},
        {"a disk with room to spare",
         WEBKIT_DOWNLOAD_ERROR,
         WEBKIT_DOWNLOAD_ERROR_DESTINATION,
         {true, 8 * mib + slack + 1, 8 * mib},
         Kind::other},
        {"a disk whose room is unknown",
         WEBKIT_DOWNLOAD_ERROR,
         WEBKIT_DOWNLOAD_ERROR_DESTINATION,
         {true, std::numeric_limits<std::uint64_t>::max(), 8 * mib},
         Kind::other},
        {"a load cancelled", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, roomy, Kind::cancelled},
        {"a transport failure", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, roomy, Kind::network},
        {"GIO's full disk", G_IO_ERROR, G_IO_ERROR_NO_SPACE, roomy, Kind::diskFull},
        {"GIO's read-only file system", G_IO_ERROR, G_IO_ERROR_READ_ONLY, roomy, Kind::destinationNotWritable},
        {"GIO's denied permission", G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, roomy, Kind::destinationNotWritable},
        {"a body cut short", G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT, roomy, Kind::network},
        {"GIO's cancellation", G_IO_ERROR, G_IO_ERROR_CANCELLED, roomy, Kind::cancelled},
        {"some other GIO error", G_IO_ERROR, G_IO_ERROR_FAILED, roomy, Kind::other},
        {"a name not found", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, roomy, Kind::network},
        {"a bad certificate", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, roomy, Kind::network},
        {"an error of another library", g_quark_from_static_string("elsewhere"), 3, roomy, Kind::other},
    };
    for (const auto& c : cases) {
        // The row's label is formatted into the message, so each row must get its own words back
        // as the detail.
        GError* error = g_error_new(c.domain, c.code, "words of %s", c.what);
        const auto failure = KavoDownloadFailureKind::ofError(error, c.destination);
        EXPECT_EQ(failure.kind, c.kind) << c.what;
        EXPECT_EQ(failure.detail, std::string("words of ") + c.what);
        g_error_free(error);
    }
    // Without an error the result equals a default failure.
    EXPECT_EQ(KavoDownloadFailureKind::ofError(nullptr, roomy), KavoDownloadFailure{});
}

TEST(KavoDownloadFailureKindTest, MovingTheFileIntoPlaceFailsWithTheKindOfItsErrno) {
    // An exceeded quota counts as a full disk, like ENOSPC. EXDEV, a move across file systems,
    // concerns neither room nor rights and falls to other.
    for (const auto& [error, kind] : {std::pair{ENOSPC, Kind::diskFull}, std::pair{EDQUOT, Kind::diskFull},
                                      std::pair{EACCES, Kind::destinationNotWritable},
                                      std::pair{EROFS, Kind::destinationNotWritable}, std::pair{EXDEV, Kind::other}})
        EXPECT_EQ(KavoDownloadFailureKind::ofErrno(error), (KavoDownloadFailure{kind, std::strerror(error)})) << error;
}

TEST(KavoDownloadFailureKindTest, TheDestinationIsSeenAsItStands) {
    TemporaryDirectory folder;
    const auto here = KavoDownloadFailureKind::destinationOf(folder.path(), 300 * kib);
    EXPECT_TRUE(here.writable);
    EXPECT_GT(here.freeBytes, 0u);
    // The received size is handed through unchanged, so it can later be weighed against the free
    // bytes.
    EXPECT_EQ(here.receivedBytes, 300 * kib);
    // A folder that does not exist is reported as not writable, with no separate error.
    EXPECT_FALSE(KavoDownloadFailureKind::destinationOf(folder.path() / "gone", 0).writable);
}

}  // namespace
}  // namespace vorn::test
