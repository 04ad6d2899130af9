/*
 * Checks how GLib, GIO and WebKit errors are sorted into the kinds of load failure shown to the
 * user, and which errors are not shown at all. The tests build each error by hand from a domain
 * and a code, so no page is loaded. The texts for the kinds that ask for a retry are also compared
 * with the button's label in each language.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "app/Web/KavoLoadFailureKind.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn::test {
namespace {

TEST(KavoLoadFailureKindTest, ErrorDomainsMapOntoTheKindsTheUserIsToldOf) {
    using K = KavoLoadFailure;
    struct Case {
        GQuark domain;
        int code;
        KavoLoadFailure kind;
    };
    // The domain and the code decide together. Within G_RESOLVER_ERROR a temporary failure counts
    // as offline but an unknown host as unreachable, and a refused connection falls to the general
    // kind.
    for (const auto& c : {Case{G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, K::untrustedCertificate},
                          Case{G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, K::offline},
                          Case{G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, K::offline},
                          Case{G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, K::unreachable},
                          Case{G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, K::offline},
                          Case{G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, K::unreachable},
                          Case{G_IO_ERROR, G_IO_ERROR_TIMED_OUT, K::timedOut},
                          Case{G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, K::other},
                          Case{WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, K::other},
                          Case{WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, K::blockedPort}}) {
        // The message is a dummy, so the kind has to come from the domain and code.
        GError* error = g_error_new_literal(c.domain, c.code, "x");
        EXPECT_EQ(KavoLoadFailureKind::forError(error), c.kind) << g_quark_to_string(c.domain) << " " << c.code;
        // An error that has a kind to show must not also be quiet, or the user would never hear of
        // it.
        EXPECT_FALSE(KavoLoadFailureKind::isQuietFailure(error));
        g_error_free(error);
    }
}

// The error card's texts that send the user to its Retry button name it as it reads, in every language.
TEST(KavoLoadFailureKindTest, TextsThatSendTheUserToRetryNameItsButtonInEveryLanguage) {
    for (const auto language : VornLanguage::allCases()) {
        // The label is looked up for the same language as the text, so a translation that renames
        // the button in only one of the two fails here.
        const auto button = vornText("Retry", "Tekrar Dene", language);
        for (const auto kind : {KavoLoadFailure::timedOut, KavoLoadFailure::other, KavoLoadFailure::repeatedCrash})
            EXPECT_NE(loadFailureText(kind, language).find(button), std::string::npos)
                << language.rawValue() << ": " << loadFailureText(kind, VornLanguage::en);
    }
}

TEST(KavoLoadFailureKindTest, CancelledAndSupersededLoadsStayQuiet) {
    struct Case {
        GQuark domain;
        int code;
    };
    // A cancelled load can be reported by WebKit or by GIO, so both domains are covered, along
    // with a load that a policy decision interrupted.
    for (const auto& c : {Case{WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED},
                          Case{WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE},
                          Case{G_IO_ERROR, G_IO_ERROR_CANCELLED}}) {
        GError* error = g_error_new_literal(c.domain, c.code, "x");
        EXPECT_TRUE(KavoLoadFailureKind::isQuietFailure(error)) << g_quark_to_string(c.domain) << " " << c.code;
        g_error_free(error);
    }
}

}  // namespace
}  // namespace vorn::test
