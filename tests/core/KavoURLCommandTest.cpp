#include "core/Services/KavoURLCommand.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using C = KavoURLCommand;

TEST(KavoURLCommand, ParsesEveryHost) {
    struct Case {
        const char* url;
        KavoURLCommand expected;
    };
    // Scheme, host and query keys ignore case. The first path segment is the argument and wins
    // over the query, so dnd/off?state=on turns it off and focus/a/b selects "a". For a service,
    // name goes before id: "name=" is present but empty and opens the hub, while a bare "name" has
    // no value and lets id=x through. Texts are percent-decoded but not trimmed. An unknown state
    // such as "maybe" leaves the toggle without a value.
    const Case cases[] = {
        {"vornkavo://", C::openHub()},
        {"VORNKAVO://open", C::openHub()},
        {"vornkavo://Hub", C::openHub()},
        {"vornkavo://whatever/x", C::openHub()},
        {"vornkavo://service/My%20Chat", C::selectService("My Chat")},
        {"vornkavo://focus/a/b", C::selectService("a")},
        {"vornkavo://service?name=Work&id=x", C::selectService("Work")},
        {"vornkavo://service?id=x", C::selectService("x")},
        {"vornkavo://service?name=&id=x", C::openHub()},
        {"vornkavo://service?name&id=x", C::selectService("x")},
        {"vornkavo://service?NAME=Caps&name=later", C::selectService("Caps")},
        {"vornkavo://service?name=%20spaced%20", C::selectService(" spaced ")},
        {"vornkavo://service", C::openHub()},
        {"vornkavo://service?other=1", C::openHub()},
        {"vornkavo://add", C::openAddCatalog(std::nullopt)},
        {"vornkavo://add/slack", C::openAddCatalog("slack")},
        {"vornkavo://add?Template=discord", C::openAddCatalog("discord")},
        {"vornkavo://add?template", C::openAddCatalog(std::nullopt)},
        {"vornkavo://sleep", C::sleepInactive()},
        {"vornkavo://hibernate", C::sleepInactive()},
        {"vornkavo://sleep-inactive", C::sleepInactive()},
        {"vornkavo://dnd/ON", C::toggleDoNotDisturb(true)},
        {"vornkavo://mute-all?state=0", C::toggleDoNotDisturb(false)},
        {"vornkavo://dnd?state=TRUE", C::toggleDoNotDisturb(true)},
        {"vornkavo://dnd?state=maybe", C::toggleDoNotDisturb(std::nullopt)},
        {"vornkavo://dnd", C::toggleDoNotDisturb(std::nullopt)},
        {"vornkavo://dnd/off?state=on", C::toggleDoNotDisturb(false)},
        {"vornkavo://feed", C::toggleFeedDrawer()},
        {"vornkavo://notifications", C::toggleFeedDrawer()},
        {"vornkavo://lock", C::lockPrivacy()},
    };
    for (const auto& c : cases) {
        const auto parsed = KavoURLCommand::parse(c.url);
        ASSERT_TRUE(parsed) << c.url;
        EXPECT_EQ(*parsed, c.expected) << c.url;
    }
}

TEST(KavoURLCommand, OtherSchemesGiveNothing) {
    // The scheme must match as a whole, so vornkavox does not pass for its first letters, and a
    // text without any scheme gives nothing.
    for (const char* url : {"https://service/x", "vornkavox://hub", "service/x", "", "://hub"}) {
        EXPECT_FALSE(KavoURLCommand::parse(url)) << url;
    }
}

TEST(KavoURLCommand, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(C::toggleDoNotDisturb(std::nullopt), C::toggleDoNotDisturb(std::nullopt));
    // A toggle without a value is a command of its own and equals neither on nor off.
    EXPECT_NE(C::toggleDoNotDisturb(true), C::toggleDoNotDisturb(std::nullopt));
    EXPECT_NE(C::selectService("a"), C::selectService("b"));
    EXPECT_NE(C::openAddCatalog(std::nullopt), C::openHub());
}

}  // namespace
}  // namespace vorn
