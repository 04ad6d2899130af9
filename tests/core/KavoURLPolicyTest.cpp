/*
 * Checks the rules that decide which addresses a service may have and where a navigation inside it
 * ends up: in the service, in a sign-in popup, in the external browser or nowhere. Whether a
 * followed link stays inside depends on the allowed domains, which are joined from the service's
 * template and its own host. The tests build services from just a template id and an address, then
 * go through sanitizing, classifying, the domain list and the attachment header.
 */
#include "core/Services/KavoURLPolicy.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using vorn::KavoNavigationDecision;
using vorn::KavoServiceInstance;
using vorn::KavoURLPolicy;

namespace {

// The address is stored without a check, so a test can also build a service whose text is no URL.
KavoServiceInstance serviceAt(const std::string& templateID, const std::string& url) {
    KavoServiceInstance s;
    s.templateID = templateID;
    s.urlString = url;
    return s;
}

TEST(KavoURLPolicy, SanitizesServiceAddresses) {
    struct Case {
        const char* input;
        std::optional<std::string> expected;
    } cases[] = {
        {"  web.example/chat \n", "https://web.example/chat"},
        {"HTTP://Example.com", "http://Example.com"},
        {"http://10.0.0.5:8065", "http://10.0.0.5:8065"},
        {"https://", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"ftp://files.example", std::nullopt},
        {"javascript://alert(1)", std::nullopt},
        {"https://exa mple.com", std::nullopt},
        {"https:///path-only", std::nullopt},
    };
    for (const auto& c : cases) {
        auto url = KavoURLPolicy::sanitizeServiceURL(c.input);
        EXPECT_EQ(url ? std::optional(url->absoluteString()) : std::nullopt, c.expected) << c.input;
    }
}

TEST(KavoURLPolicy, ClassifiesNavigations) {
    using D = KavoNavigationDecision;
    // The three services differ in where their domains come from. slack has a template of its own,
    // mattermost uses the custom one and so relies on its host, and nowhere has neither a known
    // template nor a host, which leaves it without any allowed domain.
    const auto slack = serviceAt("slack", "https://app.slack.com/client");
    const auto mattermost = serviceAt("custom", "https://chat.team.example.co.uk/");
    const auto nowhere = serviceAt("unknown", "not a url");
    // about, blob and data pages may load in place but not in a new window, while mail, phone and
    // FaceTime links go outside. A sign-in host gets a popup for a new window and stays inside
    // otherwise, even for a service without domains; "sso" counts as the first label only. For
    // news.example the flags decide: a link the user followed or a new window goes outside, while
    // any other navigation stays, so that redirects are not torn out of the service.
    struct Case {
        const char* url;
        const KavoServiceInstance* service;
        bool newWindow;
        bool userLink;
        D expected;
    } cases[] = {
        {"about:blank", &slack, false, false, D::allowInService},
        {"about:blank", &slack, true, false, D::block},
        {"blob:https://app.slack.com/1234", &slack, true, true, D::block},
        {"data:text/html,<b>hi</b>", &slack, false, false, D::allowInService},
        {"mailto:a@b.example", &slack, true, true, D::openInExternalBrowser},
        {"tel:+4912345", &slack, false, false, D::openInExternalBrowser},
        {"FaceTime:someone", &slack, false, false, D::openInExternalBrowser},
        {"javascript:alert(1)", &slack, false, true, D::block},
        {"file:///etc/passwd", &slack, false, true, D::block},
        {"zoommtg://join", &slack, false, true, D::block},
        {"https:///nohost", &slack, false, false, D::block},
        {"https://accounts.google.com/o/oauth2", &slack, true, true, D::openAuthPopup},
        {"https://accounts.google.com/o/oauth2", &slack, false, true, D::allowInService},
        {"https://tenant.eu.auth0.com/authorize", &slack, true, false, D::openAuthPopup},
        {"https://sso.corp.example/login", &slack, true, false, D::openAuthPopup},
        {"https://corp.sso.example/login", &slack, true, false, D::openInExternalBrowser},
        {"https://notgoogle.com/accounts.google.com", &slack, true, false, D::openInExternalBrowser},
        {"https://elsewhere.example/?next=https://github.com/login", &slack, true, false, D::openAuthPopup},
        {"https://files.slack-edge.com/a.png", &slack, true, false, D::openAuthPopup},
        {"https://app.slack.com/client/T1", &slack, false, true, D::allowInService},
        {"https://news.example/story", &slack, false, true, D::openInExternalBrowser},
        {"https://news.example/story", &slack, false, false, D::allowInService},
        {"https://news.example/story", &slack, true, false, D::openInExternalBrowser},
        {"https://other.co.uk/", &mattermost, false, true, D::allowInService},  // last two labels: co.uk
        {"https://example.co.uk.evil.example/", &mattermost, false, true, D::openInExternalBrowser},
        {"https://news.example/", &nowhere, false, true, D::openInExternalBrowser},
        {"https://accounts.google.com/", &nowhere, false, true, D::allowInService},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KavoURLPolicy::classifyNavigation(c.url, *c.service, c.newWindow, c.userLink), c.expected)
            << c.url << " newWindow=" << c.newWindow << " userLink=" << c.userLink;
}

TEST(KavoURLPolicy, AllowedDomainsJoinTheTemplateAndTheServiceHost) {
    // The order of the joined domains is not part of the contract checked here, so lists that may
    // hold several are sorted before comparing.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The template id is matched without regard to case. The host web.whatsapp.com shortens to
    // whatsapp.com, which the template already has, and it must not appear twice.
    EXPECT_EQ(sorted(KavoURLPolicy::resolvedAllowedDomains(serviceAt("WhatsApp", "https://web.whatsapp.com"))),
              (std::vector<std::string>{"whatsapp.com", "whatsapp.net"}));
    // The host is lowered and cut to its last two labels, so Chat.Team.Example.org gives
    // example.org.
    EXPECT_EQ(sorted(KavoURLPolicy::resolvedAllowedDomains(serviceAt("custom", "https://Chat.Team.Example.org/x"))),
              (std::vector<std::string>{"example.org"}));
    // A host with a single label is kept whole, and the port is dropped.
    EXPECT_EQ(KavoURLPolicy::resolvedAllowedDomains(serviceAt("custom", "https://localhost:8080")),
              (std::vector<std::string>{"localhost"}));
    EXPECT_TRUE(KavoURLPolicy::resolvedAllowedDomains(serviceAt("none", "no url")).empty());
}

TEST(KavoURLPolicy, RecognisesAttachments) {
    // The word is found in any letter case. A missing header and an empty one both mean that the
    // response is no attachment.
    struct Case {
        std::optional<std::string_view> header;
        bool attachment;
    } cases[] = {
        {"Attachment; filename=a.pdf", true}, {"ATTACHMENT", true}, {"inline; attachment", true}, {"inline", false},
        {"inline;attachment", false},         {"", false},          {std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KavoURLPolicy::isAttachmentDisposition(c.header), c.attachment) << c.header.value_or("(none)");
}

}  // namespace
