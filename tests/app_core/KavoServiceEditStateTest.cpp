/*
 * Checks the form state used to edit a service. A KavoServiceEditState is filled from a stored
 * service, its fields are changed as a form would change them, and save() either returns a cleaned
 * copy or returns nothing and leaves a validationError with the field and a message in the given
 * language. After a refusal, forgetMendedError() drops the error once the refused field would
 * pass. Each case works on a new state made from the same stored service, so no edit leaks into
 * the next one.
 */
#include "app/ViewState/KavoServiceEditState.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The static is built once, on first use, so the random ids stay the same for every later
// comparison with stored(). The agent, CSS, zoom and accent are filled in so that a save which
// loses one of them shows up.
const KavoServiceInstance& stored() {
    static const KavoServiceInstance service = [] {
        KavoServiceInstance service;
        service.id = VornUUID::random();
        service.sessionID = VornUUID::random();
        service.name = "Work Slack";
        service.urlString = "https://app.slack.com";
        service.workspaceGroup = "Work";
        service.accentHex = 0x123456;
        service.zoomLevel = 2.0;
        service.customUserAgent = "Old/1.0";
        service.customCSS = "body{}";
        return service;
    }();
    return service;
}

TEST(KavoServiceEditStateTest, SavingTrimsCleansAndKeepsWhatTheFormDoesNotEdit) {
    // Here edit changes the form before the save and check looks at what the save returned. The
    // ids and the absence of an error are checked for every case in the loop.
    struct Case {
        const char* what;
        std::function<void(KavoServiceEditState&)> edit;
        std::function<void(const KavoServiceInstance&)> check;
    };
    // The first case compares whole services, so it also covers the fields that the form does not
    // edit.
    const Case cases[] = {
        {"untouched form keeps every field", [](auto&) {}, [](const auto& saved) { EXPECT_EQ(saved, stored()); }},
        {"bare host gets https and blanks are trimmed", [](auto& s) { s.urlString = "  web.whatsapp.com  "; },
         [](const auto& saved) { EXPECT_EQ(saved.urlString, "https://web.whatsapp.com"); }},
        {"blank name keeps the old one, blank group empties",
         [](auto& s) {
             // A name that trims to nothing falls back to the stored one, while an empty group is
             // a valid value and is saved as such.
             s.name = " \n ";
             s.workspaceGroup = "  ";
         },
         [](const auto& saved) {
             EXPECT_EQ(saved.name, "Work Slack");
             EXPECT_EQ(saved.workspaceGroup, "");
         }},
        {"name and group are trimmed",
         [](auto& s) {
             // Trimming takes line breaks as well as spaces at both ends, but leaves the space
             // inside the name alone.
             s.name = "  İş Slack\n";
             s.workspaceGroup = " Ev ";
         },
         [](const auto& saved) {
             EXPECT_EQ(saved.name, "İş Slack");
             EXPECT_EQ(saved.workspaceGroup, "Ev");
         }},
        {"custom mode with a blank agent saves none",
         [](auto& s) {
             // A blank agent is not an error in custom mode: it trims to nothing and is saved as
             // no agent, with the mode still custom.
             s.userAgentMode = KavoUserAgentMode::custom;
             s.customUserAgent = "   ";
         },
         [](const auto& saved) {
             EXPECT_EQ(saved.userAgentMode, KavoUserAgentMode::custom);
             EXPECT_EQ(saved.customUserAgent, std::nullopt);
         }},
        {"a custom agent typed earlier stays while Chrome is chosen",
         [](auto& s) {
             // The agent is trimmed and saved even in a mode that does not use it, so the typed
             // text survives the choice of another mode.
             s.userAgentMode = KavoUserAgentMode::chromeDesktop;
             s.customUserAgent = "  Mine/2.0 ";
         },
         [](const auto& saved) {
             EXPECT_EQ(saved.userAgentMode, KavoUserAgentMode::chromeDesktop);
             EXPECT_EQ(saved.customUserAgent, "Mine/2.0");
         }},
        {"a custom agent the engine would refuse is kept while Safari is chosen",
         [](auto& s) {
             // The same text is refused in custom mode by a test further down; with Safari chosen
             // it is not held against the save.
             s.userAgentMode = KavoUserAgentMode::safariDesktop;
             s.customUserAgent = "My Agent; Linux";
         },
         [](const auto& saved) { EXPECT_EQ(saved.customUserAgent, "My Agent; Linux"); }},
        {"blank CSS is none", [](auto& s) { s.customCSS = " \n\t\n"; },
         [](const auto& saved) { EXPECT_EQ(saved.customCSS, std::nullopt); }},
        {"CSS keeps its own white space", [](auto& s) { s.customCSS = "  a { color: red }\n"; },
         [](const auto& saved) { EXPECT_EQ(saved.customCSS, "  a { color: red }\n"); }},
        {"switches, colour and zoom are taken as they are",
         [](auto& s) {
             s.keepAwake = true;
             s.isMuted = true;
             s.notificationsEnabled = false;
             s.preferDarkColorScheme = true;
             s.accentHex = 0x25D366;
             s.zoomLevel = 1.15;
         },
         [](const auto& saved) {
             EXPECT_TRUE(saved.keepAwake && saved.isMuted && saved.preferDarkColorScheme);
             EXPECT_FALSE(saved.notificationsEnabled);
             EXPECT_EQ(saved.accentHex, 0x25D366u);
             EXPECT_DOUBLE_EQ(saved.zoomLevel, 1.15);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KavoServiceEditState state(stored());
        c.edit(state);
        const auto saved = state.save(stored(), VornLanguage::en);
        // A refused save ends the whole test here, because the check below dereferences the
        // result.
        ASSERT_TRUE(saved.has_value());
        c.check(*saved);
        EXPECT_EQ(saved->id, stored().id);
        EXPECT_EQ(saved->sessionID, stored().sessionID);
        EXPECT_FALSE(state.validationError.has_value());
    }
}

TEST(KavoServiceEditStateTest, AnAddressThatIsNoWebAddressIsRefusedInTheLanguageOfTheMoment) {
    // Empty and blank text, schemes other than http and https, and https with no host after it are
    // all refused.
    for (const char* address : {"", "   ", "ftp://files.example.com", "https://", "javascript:alert(1)"}) {
        KavoServiceEditState state(stored());
        state.urlString = address;
        state.name = "Changed";
        EXPECT_FALSE(state.save(stored(), VornLanguage::tr).has_value()) << address;
        EXPECT_EQ(state.validationError,
                  (KavoServiceEditState::ValidationError{KavoServiceEditState::Field::address,
                                                         "Lütfen geçerli bir https:// veya http:// adresi girin."}))
            << address;
        // A refusal leaves the other edits in the form, so nothing typed is lost.
        EXPECT_EQ(state.name, "Changed");
    }
    KavoServiceEditState state(stored());
    state.urlString = "http://";
    // The message follows the language passed to save(): the same kind of refusal that read
    // Turkish above reads English here.
    state.save(stored(), VornLanguage::en);
    ASSERT_TRUE(state.validationError);
    EXPECT_EQ(state.validationError->message, "Please enter a valid https:// or http:// address.");
}

TEST(KavoServiceEditStateTest, ACustomAgentTheEngineWouldRefuseIsRefusedAndKeptInTheForm) {
    // A semicolon outside brackets, a bracket left open and a letter outside ASCII. The example in
    // the message has its semicolon inside brackets.
    for (const char* agent : {"My Agent; Linux", "Agent (open", "Ägent/1"}) {
        KavoServiceEditState state(stored());
        state.userAgentMode = KavoUserAgentMode::custom;
        state.customUserAgent = agent;
        EXPECT_FALSE(state.save(stored(), VornLanguage::en).has_value()) << agent;
        EXPECT_EQ(state.validationError,
                  (KavoServiceEditState::ValidationError{
                      KavoServiceEditState::Field::userAgent,
                      "Please enter a valid user agent, such as Mozilla/5.0 (X11; Linux x86_64), in plain ASCII "
                      "characters."}))
            << agent;
        EXPECT_EQ(state.customUserAgent, agent);
    }
}

// A refused field's message goes as soon as the field would pass, and not before; editing another field leaves it.
TEST(KavoServiceEditStateTest, ARefusalIsForgottenOnceItsFieldIsMended) {
    using Field = KavoServiceEditState::Field;
    // The four edits run on one state in the order spoil, stillWrong, elsewhere, mend, so each one
    // adds to what the earlier ones left.
    struct Case {
        const char* what;
        std::function<void(KavoServiceEditState&)> spoil;
        std::function<void(KavoServiceEditState&)> stillWrong;
        std::function<void(KavoServiceEditState&)> elsewhere;
        std::function<void(KavoServiceEditState&)> mend;
        Field field;
    };
    // Makes an edit that chooses custom mode and types the agent. Only the pointer is captured,
    // which is enough because the callers pass string literals.
    const auto customAgent = [](const char* agent) {
        return [agent](KavoServiceEditState& s) {
            s.userAgentMode = KavoUserAgentMode::custom;
            s.customUserAgent = agent;
        };
    };
    // Mending does not always mean typing a valid value. A blank agent passes in custom mode, and
    // leaving custom mode makes the bad text irrelevant, so the error goes in the last two cases
    // as well.
    const Case cases[] = {
        {"address mended", [](auto& s) { s.urlString = "ftp://files.example.com"; },
         [](auto& s) { s.urlString = "https://"; }, [](auto& s) { s.name = "Other"; },
         [](auto& s) { s.urlString = "https://files.example.com"; }, Field::address},
        {"agent mended", customAgent("My Agent; Linux"), customAgent("Ägent/1"),
         [](auto& s) { s.urlString = "https://other.example.com"; }, customAgent("Mozilla/5.0 (X11)"),
         Field::userAgent},
        {"agent emptied", customAgent("My Agent; Linux"), customAgent("Agent (open"), [](auto& s) { s.name = ""; },
         customAgent("  "), Field::userAgent},
        {"agent no longer used", customAgent("My Agent; Linux"), customAgent("Agent (open"),
         [](auto& s) { s.zoomLevel = 1.5; }, [](auto& s) { s.userAgentMode = KavoUserAgentMode::chromeDesktop; },
         Field::userAgent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KavoServiceEditState state(stored());
        // With no error standing there is nothing to forget, and the answer is false.
        EXPECT_FALSE(state.forgetMendedError());
        c.spoil(state);
        ASSERT_FALSE(state.save(stored(), VornLanguage::en));
        ASSERT_TRUE(state.validationError);
        EXPECT_EQ(state.validationError->field, c.field);
        for (const auto& edit : {c.stillWrong, c.elsewhere}) {
            edit(state);
            EXPECT_FALSE(state.forgetMendedError());
            EXPECT_TRUE(state.validationError);
        }
        c.mend(state);
        // True reports that an error was dropped just now.
        EXPECT_TRUE(state.forgetMendedError());
        EXPECT_FALSE(state.validationError);
    }
}

TEST(KavoServiceEditStateTest, ZoomReadsAsAWholePercentage) {
    // The percentage is rounded, not cut: 1.15 * 100 comes out slightly below 115 in floating
    // point and would read 114% if cut. A half goes up, so 0.505 reads 51%.
    const std::pair<double, const char*> cases[] = {
        {1.0, "100%"}, {1.15, "115%"}, {0.6, "60%"}, {2.0, "200%"}, {0.505, "51%"}};
    for (const auto& [zoom, text] : cases)
        EXPECT_EQ(KavoServiceEditState::zoomPercentText(zoom, VornLanguage::en), text) << zoom;
}

}  // namespace
}  // namespace vorn
