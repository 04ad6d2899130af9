/*
 * Checks the wording a user reads for a failed page load, from a hand-made GLib, GIO or WebKit
 * error to its English and Turkish text. One table pins the exact English sentence for each error,
 * another lists the errors that stay quiet, and a third test ties the retry texts to the label on
 * the button. No page is loaded, since the domain and code are enough to choose a text.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "app/Web/KavoLoadFailureText.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn::test {
namespace {

TEST(KavoLoadFailureTextTest, ErrorDomainsMapOntoTheReadableTexts) {
    const std::string insecure = "Secure HTTPS connection could not be verified for this address.";
    const std::string offline = "No internet connection. Check your network and try reloading.";
    const std::string unreachable = "The service address could not be reached. Verify the URL in service settings.";
    const std::string slow = "The service took too long to respond. Click Retry to try again.";
    const std::string other = "This page could not be loaded right now. Click Retry to try again.";
    const std::string blockedPort =
        "The web engine blocks this address's port for safety. Change the address in service settings.";
    // The text is the exact English sentence expected, so changing the wording means changing the
    // strings above too.
    struct Case {
        GQuark domain;
        int code;
        std::string text;
    };
    // Several errors share one sentence: an unreachable network, a closed connection and a
    // temporary resolver failure all read as being offline.
    for (const auto& c :
         {Case{G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, insecure},
          Case{G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, offline},
          Case{G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, offline},
          Case{G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, unreachable},
          Case{G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, offline},
          Case{G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, unreachable}, Case{G_IO_ERROR, G_IO_ERROR_TIMED_OUT, slow},
          Case{G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, other},
          Case{WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, other},
          Case{WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, blockedPort}}) {
        GError* error = g_error_new_literal(c.domain, c.code, "x");
        auto text = KavoLoadFailureText::forError(error);
        EXPECT_EQ(text.en, c.text) << g_quark_to_string(c.domain) << " " << c.code;
        // The Turkish text is only required to exist here; its wording is checked against the
        // button in the next test.
        EXPECT_FALSE(text.tr.empty());
        EXPECT_FALSE(KavoLoadFailureText::isQuietFailure(error));
        g_error_free(error);
    }
}

// The error card's texts that send the user to its Retry button name it as it reads, in every language.
TEST(KavoLoadFailureTextTest, TextsThatSendTheUserToRetryNameItsButtonInEveryLanguage) {
    GError* timedOut = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "x");
    GError* refused = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "x");
    // A timeout, a refused connection and a repeated crash are the cases whose texts mention the
    // button. The crash text has its own factory because no GError stands behind it.
    const KavoLoadFailureText texts[] = {KavoLoadFailureText::forError(timedOut),
                                         KavoLoadFailureText::forError(refused), KavoLoadFailureText::repeatedCrash()};
    // The errors are freed before the texts are read, so a text must not point into the error it
    // was made from.
    g_error_free(timedOut);
    g_error_free(refused);
    for (const auto language : VornLanguage::allCases()) {
        const auto button = vornText("Retry", "Tekrar Dene", language);
        // Both stored wordings go through vornText with the language under test, just as the label
        // does, so the sentence and the button are compared in the same language.
        for (const auto& text : texts)
            EXPECT_NE(vornText(text.en, text.tr, language).find(button), std::string::npos)
                << language.rawValue() << ": " << text.en;
    }
}

TEST(KavoLoadFailureTextTest, CancelledAndSupersededLoadsStayQuiet) {
    struct Case {
        GQuark domain;
        int code;
    };
    for (const auto& c : {Case{WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED},
                          Case{WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE},
                          Case{G_IO_ERROR, G_IO_ERROR_CANCELLED}}) {
        // Each error is owned by its loop pass and freed there, after the check has read it.
        GError* error = g_error_new_literal(c.domain, c.code, "x");
        EXPECT_TRUE(KavoLoadFailureText::isQuietFailure(error)) << g_quark_to_string(c.domain) << " " << c.code;
        g_error_free(error);
    }
}

}  // namespace
}  // namespace vorn::test
