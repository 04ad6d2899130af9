/*
 * Drives the credits pill, the wallet popover it opens and the AI card's account section through
 * clicks and gateway answers, and checks the texts, colours, CSS classes and fonts that result.
 * Answers arrive asynchronously, so a test usually sets the gateway's next answer, acts, and then
 * runs the main loop until the store's state or a widget shows the outcome. The fixture holds the
 * store, gateway, window and card state that these widgets share. Two tests replace the store with
 * one that writes to a log in a temporary folder, so that what the screen says can be set against
 * what the log keeps. Several tests also save screenshots to the artefacts directory.
 */
#include <gtest/gtest.h>

#include <gdkmm/clipboard.h>
#include <gtkmm/window.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/UI/VornAppBudgetEditorBlock.hpp"
#include "kit/UI/VornCreditsAccountSection.hpp"
#include "kit/UI/VornCreditsHeaderPill.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/FakeCreditsGateway.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/UnresolvableHost.hpp"
#include "ui/CreditsViewsFixture.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn {
namespace {

using Json = nlohmann::json;

using test::find;

// Lets a test swap the fixture's store for one with a log it can read, and count what that log
// holds.
class VornCreditsViewsTest : public test::CreditsViewsFixture {
protected:
    // A store on the gateway at `gatewayURL` whose calls log to `logger`.
    void useStoreLoggingTo(VornAppLogger& logger, const std::string& gatewayURL) {
        // Call this before the widgets are built: they are handed the store that is current then,
        // and go on showing that one. The manager gets the logger by address, so no call may still
        // be running when the logger goes out of scope.
        store = VornCreditsAccountStore::create(
            std::make_shared<VornCreditsAccountManager>(
                VornCreditsAccountManager::Options{folder.path() / "account", std::nullopt, gatewayURL, &logger}),
            scheduler, clock, [](const std::string&) {});
    }
    // How many of the log's entries name `text`.
    static long entriesNaming(const VornAppLogger& logger, const std::string& text) {
        // An entry counts once however often it holds the text, and the search is case-sensitive.
        // The callers make a new logger for each case, so earlier cases don't add to the count.
        const auto entries = logger.recentEntries(100);
        return std::count_if(entries.begin(), entries.end(), [&text](const VornLogEntry& entry) {
            return entry.message.find(text) != std::string::npos;
        });
    }
};

// Follows one pill from signed out to signed in, then through opening and closing its wallet, to
// show that the same widget changes in place.
TEST_F(VornCreditsViewsTest, ThePillShowsTheBalanceAndOpensTheWalletBelowIt) {
    auto& pill = showPill();
    EXPECT_EQ(pill.label().get_text(), "Credits");
    EXPECT_EQ(pill.dotColour(), VornGlassTokens::textMuted);
    EXPECT_FALSE(pill.showsAttentionMark());
    EXPECT_EQ(VornTooltip::text(pill), "Connect your quillmere.com shared credits wallet");

    signIn();
    EXPECT_EQ(pill.label().get_text(), "2,500 cr");
    EXPECT_EQ(VornTooltip::text(pill), "2,500 cr · ada@example.com");
    EXPECT_EQ(pill.dotColour(), VornGlassTokens::success);
    EXPECT_FALSE(pill.showsAttentionMark());

    Gtk::Widget& wallet = openWallet(pill);
    EXPECT_EQ(pill.popover().get_position(), Gtk::PositionType::BOTTOM);
    EXPECT_TRUE(test::containsLabel(wallet, "2,500 cr"));
    // 2,500 credits are shown as $2.50, so 1,000 credits make a dollar.
    EXPECT_TRUE(test::containsLabel(wallet, "≈ $2.50"));
    EXPECT_TRUE(test::containsLabel(wallet, "ada@example.com"));
    EXPECT_TRUE(
        test::containsLabel(wallet, fmt::format("No spending cap configured for {} yet.", store->currentAppName())));
    // The same click that opens the wallet closes it when it is up. The popover then lets go of
    // its child, so `wallet` must not be used after this.
    test::click(pill);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !pill.isPopoverPresented(); }));
    EXPECT_EQ(pill.popover().get_child(), nullptr) << "each opening builds the wallet afresh";
}

// The wallet writes the dollars as the language writes an amount of money, the sign after it in French.
TEST_F(VornCreditsViewsTest, TheWalletWritesTheDollarsInTheLanguagesCurrencyForm) {
    signIn();
    // The space before each sign is a no-break one, U+00A0. The Arabic text also starts with a
    // right-to-left mark, U+200F, and puts US$ between the isolates U+2068 and U+2069, so that the
    // Latin sign keeps its own order in text running from the right. None of these can be seen, so
    // two strings that look alike in a failure message may still differ.
    const std::pair<VornLanguage, const char*> cases[] = {
        {VornLanguage::fr, "≈ 2,50\u00A0$US"},
        {VornLanguage::de, "≈ 2,50\u00A0$"},
        {VornLanguage::ar, "≈ \u200F2.50\u00A0\u2068US$\u2069"},
    };
    for (const auto& [language, dollars] : cases) {
        auto& pill = showPill(language);
        // Set before the wallet is opened, because the wallet is built on opening and should be
        // laid out in this direction from the start.
        VornLayoutDirection::apply(window, language);
        Gtk::Widget& wallet = openWallet(pill);
        EXPECT_TRUE(test::containsLabel(wallet, dollars)) << language.rawValue();
        // Gives the popover two frames to be laid out and drawn, or the picture could be taken
        // before its content is there.
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(pill.popover(), 2)));
        test::writeScreenshot(
            wallet, test::artefactsDirectory() / fmt::format("credits-wallet-dollars-{}.png", language.rawValue()));
        // The popover is closed while the pill is still in the window, and only then is the pill
        // taken out to make room for the next language's.
        pill.popover().popdown();
        window.unset_child();
    }
    // The last case is Arabic, which leaves the window laid out from the right.
    VornLayoutDirection::apply(window, VornLanguage::en);
}

// The pill and its open wallet speak the language their host publishes from the moment it changes.
TEST_F(VornCreditsViewsTest, ThePillAndItsOpenWalletFollowTheHostsLanguageAtOnce) {
    auto& pill = showPill();
    openWallet(pill);
    // The main loop doesn't run between this change and the checks, so an update put off to an
    // idle callback or a later frame would fail here.
    hostLanguage.set(VornLanguage::tr);
    EXPECT_EQ(pill.label().get_text(), "Kredi");
    EXPECT_EQ(VornTooltip::text(pill), "quillmere.com ortak kredi cüzdanınızı bağlayın");
    // The wallet is fetched from the popover again and not kept from `openWallet`, because a
    // change of language builds it anew.
    ASSERT_NE(pill.popover().get_child(), nullptr);
    EXPECT_TRUE(test::containsLabel(*pill.popover().get_child(), "Quillmere Kredisi"));
    EXPECT_FALSE(test::containsLabel(*pill.popover().get_child(), "Quillmere Credits"));
}

// The account's state as the gateway reports it, and what the pill makes of it.
TEST_F(VornCreditsViewsTest, ThePillMarksAnAccountThatNeedsAttention) {
    // One state of the account: `changes` is laid over the healthy profile, and a null
    // `borderClass` means the pill has neither of the two border classes.
    struct Case {
        const char* name;
        Json changes;
        VornColor dot;
        bool mark;
        const char* borderClass;
    };
    const Json warning = {{"app", "VornKavo"}, {"kind", "daily"}, {"severity", "warning"}, {"message", "80% used"}};
    // Belongs to another app and spells its severity with a capital, so this case also shows that
    // the pill heeds warnings for other apps and reads the severity in either spelling.
    const Json critical = {{"app", "Other"}, {"kind", "monthly"}, {"severity", "Critical"}, {"message", "Cap hit"}};
    const std::vector<Case> cases = {
        {"healthy", Json::object(), VornGlassTokens::success, false, nullptr},
        {"low balance", {{"low_balance", true}}, VornGlassTokens::warning, true, "warning"},
        {"budget warning", {{"budget_warnings", Json::array({warning})}}, VornGlassTokens::warning, true, "warning"},
        {"critical warning", {{"budget_warnings", Json::array({critical})}}, VornGlassTokens::danger, true, "critical"},
        {"empty wallet", {{"available_micros", 0}}, VornGlassTokens::danger, true, "critical"},
    };
    auto& pill = showPill();
    signIn();
    const Json healthy = gateway.profile;
    for (const Case& c : cases) {
        // Each case starts from the healthy copy. `update` replaces or adds keys and removes none,
        // so without this the `low_balance` of the second case would still be set in the ones
        // after it.
        gateway.profile = healthy;
        gateway.profile.update(c.changes);
        refresh();
        EXPECT_EQ(pill.dotColour(), c.dot) << c.name;
        EXPECT_EQ(pill.showsAttentionMark(), c.mark) << c.name;
        // Both classes are checked in every case, so one left over from the case before is caught:
        // "critical warning" must also have lost the "warning" class. The test for null comes
        // first because a `std::string` can't be made from a null pointer.
        for (const char* border : {"warning", "critical"})
            EXPECT_EQ(pill.get_child()->has_css_class(border), c.borderClass && std::string(c.borderClass) == border)
                << c.name << ": " << border;
    }
}

// Takes the editor through a refused entry, a save and a removal in one open wallet. The same
// editor object is used to the end, so it has to live through the refreshes that follow each call.
TEST_F(VornCreditsViewsTest, CapsAreEditedInTheWalletThroughTheGateway) {
    auto& pill = showPill();
    signIn();
    auto* editor = find<VornAppBudgetEditorBlock>(openWallet(pill));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isOpen());
    test::click(editor->toggleButton());
    ASSERT_TRUE(editor->isOpen());
    EXPECT_FALSE(editor->clearButton().get_visible()) << "no caps yet";

    editor->dailyField().set_text("abc");
    // This valid cap stays in its field after the refusal and goes out with the second save, where
    // 100 is expected in the request.
    editor->monthlyField().set_text("100");
    test::click(editor->saveButton());
    // Read straight after the click with no wait, so the fields have to be checked before anything
    // asynchronous starts.
    EXPECT_EQ(editor->message().get_text(), "Enter valid non-negative numbers (or leave blank for unlimited).");
    // A send would also show in the count of sends once the valid caps below are saved.
    EXPECT_TRUE(gateway.requestsTo("PUT /v1/app-budgets").empty()) << "nothing is sent while a field is wrong";

    // The gateway now reports the caps it was sent.
    gateway.profile["current_app_budget"] = {{"app", "VornKavo"},
                                             {"daily_limit_credits", 12.5},
                                             {"monthly_limit_credits", 100},
                                             {"spent_today_credits", 2},
                                             {"spent_month_credits", 30}};
    // A decimal comma is accepted: "12,5" goes to the gateway as the number 12.5. Only the daily
    // field is corrected here.
    editor->dailyField().set_text("12,5");
    test::click(editor->saveButton());
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return editor->message().get_text() == "App limits updated."; }));
    const auto puts = gateway.requestsTo("PUT /v1/app-budgets");
    ASSERT_EQ(puts.size(), 1u) << "only the valid caps are sent";
    const Json sent = Json::parse(puts.front().body);
    // `value` gives 0 when the key is missing, so a cap that was left out fails the comparison and
    // doesn't throw.
    EXPECT_EQ(sent.value("daily_limit_credits", 0.0), 12.5);
    EXPECT_EQ(sent.value("monthly_limit_credits", 0.0), 100.0);
    EXPECT_EQ(editor->dailyField().get_text(), "12,5") << "the typed text stays as typed";
    Gtk::Widget& wallet = *pill.popover().get_child();
    // The share is spent over limit: 2 / 12.5 is 0.16, shown as 16%, and 30 / 100 is 30%. The
    // limit is written with a point here, in English, though it was typed with a comma.
    EXPECT_TRUE(test::containsLabel(wallet, "2 / 12.5 cr (16%)"));
    EXPECT_TRUE(test::containsLabel(wallet, "30 / 100 cr (30%)"));
    EXPECT_TRUE(editor->clearButton().get_visible());

    // The budget leaves the profile before the click, so that the account read after the removal
    // has no caps. With the old budget still reported, the fields and the clear button would have
    // caps to show.
    gateway.profile.erase("current_app_budget");
    test::click(editor->clearButton());
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return editor->message().get_text() == "Caps removed."; }));
    EXPECT_EQ(gateway.requestsTo("DELETE /v1/app-budgets/VornKavo").size(), 1u);
    EXPECT_EQ(editor->dailyField().get_text(), "");
    EXPECT_FALSE(editor->clearButton().get_visible());
}

TEST_F(VornCreditsViewsTest, SigningOutInTheWalletTurnsItToTheSignInBlockInPlace) {
    auto& pill = showPill();
    signIn();
    Gtk::Widget& wallet = openWallet(pill);
    press(wallet, "Sign Out");
    // The store's state is what is waited for; the widgets are then read without another wait, so
    // they have to follow the state as it changes.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !store->state().get().isSignedIn; }));
    ASSERT_TRUE(pill.isPopoverPresented());
    // Compares addresses: signing out changes the content inside the same wallet widget, so the
    // popover stays open and `wallet` can still be used below.
    EXPECT_EQ(pill.popover().get_child(), &wallet);
    EXPECT_TRUE(test::containsLabel(wallet, "Sign In via Browser ↗"));
    EXPECT_FALSE(test::containsLabel(wallet, "2,500 cr"));
    EXPECT_EQ(pill.label().get_text(), "Credits");
    const auto requests = gateway.requests();
    // Signing out has to reach the gateway and not just clear the local state. The prefix match
    // allows for anything that follows the path in the route.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& request) {
        return test::FakeCreditsGateway::routeOf(request).starts_with("POST /v1/logout");
    }));
}

TEST_F(VornCreditsViewsTest, TheWalletShowsTheAccountsLastErrorAndOpensThePortal) {
    auto& pill = showPill();
    signIn();
    Gtk::Widget& wallet = openWallet(pill);
    // Queued after signing in, so that the Refresh press is the call that gets the error and not
    // the sign-in's own look at the account.
    gateway.queue("GET /v1/me", {500, R"({"error":"server_error","message":"The gateway is resting"})"});
    press(wallet, "Refresh");
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return store->state().get().lastError.has_value(); }));
    // The expected text is asked of the error itself, so this checks that the wallet shows the
    // error, whatever its wording.
    EXPECT_TRUE(test::containsLabel(wallet, store->state().get().lastError->localizedDescription(VornLanguage::en)));

    // Emptied so that the two presses below account for both entries, in the order they were made.
    opened.clear();
    press(wallet, "Top Up ↗");
    press(wallet, "Manage in Portal ↗");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find("quillmere.com"), std::string::npos) << opened[0];
    EXPECT_NE(opened[0], opened[1]);
}

// A credits call or a sign-in that fails shows what went wrong in the interface's language alone, here German and
// Arabic; the transfer library's or the decoder's own English words go to the log, once, with the call they came
// from and without the account's token.
TEST_F(VornCreditsViewsTest, AFailedCallShowsItsKindInTheLanguageAndLogsTheLibrarysWords) {
    // One way for a call to fail. `call` is the route as the log names it; `english` and `turkish`
    // are the pair of texts from which `vornText` finds the German and the Arabic.
    struct Case {
        const char* name;
        std::string gatewayURL;
        bool deviceSignIn;
        std::string call;
        std::string english;
        std::string turkish;
    };
    // Answers with status 200 and a body that isn't JSON, so the transfer succeeds and it is the
    // decoding that fails. It stands outside the loop to go on listening while the cases run.
    test::RecordingHttpServer unreadable([](const auto&) {
        return test::RecordingHttpServer::Response{200, "<html>resting</html>"};
    });
    // Nothing should be listening on the port, so the connection is turned down at once and no
    // time limit has to run out.
    const auto refused = [] { return fmt::format("http://127.0.0.1:{}", test::RecordingHttpServer::unusedPort()); };
    const std::vector<Case> cases{
        {"no such host", "http://" + test::unresolvableHost(), false, "GET /v1/me",
         "The server's address could not be found.", "Sunucunun adresi bulunamad\u0131."},
        {"refused", refused(), false, "GET /v1/me", "Could not connect to the server.",
         "Sunucuya ba\u011flan\u0131lamad\u0131."},
        {"refused sign-in", refused(), true, "POST /v1/device/code", "Could not connect to the server.",
         "Sunucuya ba\u011flan\u0131lamad\u0131."},
        {"unreadable answer", fmt::format("http://127.0.0.1:{}", unreadable.port()), false, "GET /v1/me",
         "The gateway's answer could not be read.", "Ge\u00e7idin yan\u0131t\u0131 okunamad\u0131."},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.name);
        // Declared before the logger, so it is destroyed after it and the folder is still there
        // for as long as the logger may write.
        const test::TemporaryDirectory logs{"vorn-credits-log"};
        VornAppLogger logger{"VornKavo", logs.path()};
        useStoreLoggingTo(logger, failing.gatewayURL);
        auto& pill = showPill(VornLanguage::de);
        openWallet(pill);
        // True when neither a refresh nor a sign-in is under way. It captures `this` and so reads
        // whichever store is current when it is called.
        const auto settled = [this] {
            const auto& state = store->state().get();
            return !state.isRefreshing && !state.isSigningIn;
        };
        ASSERT_TRUE(test::iterateMainContextUntil(settled)) << "the wallet's look at an account without a token";
        // Saving a token sets off GET /v1/me with that token, while the device sign-in starts with
        // a POST and has no token yet. The account's first look has ended by now, so the error
        // waited for next comes from this call.
        if (failing.deviceSignIn)
            store->startDeviceSignIn();
        else
            store->saveManualToken(test::FakeCreditsGateway::validToken);
        // Waits for the flags as well as the error, so that the log is counted after the call has
        // ended.
        ASSERT_TRUE(test::iterateMainContextUntil([&] { return store->state().get().lastError && settled(); }));
        const auto detail = store->state().get().lastError->detail();
        ASSERT_TRUE(detail.has_value());
        // An empty text is found at the start of every string, so the counts and the search in the
        // error row below would mean nothing with one.
        ASSERT_FALSE(detail->empty());

        const auto naming = [&logger](const std::string& text) { return entriesNaming(logger, text); };
        EXPECT_EQ(naming(*detail), 1) << *detail;
        EXPECT_EQ(naming(failing.call), 1) << failing.call;
        // This matters most in the cases that save the token, since it goes out with the very call
        // whose failure is logged.
        EXPECT_EQ(naming(test::FakeCreditsGateway::validToken), 0);

        for (const VornLanguage language : {VornLanguage::de, VornLanguage::ar}) {
            hostLanguage.set(language);
            // The wallet is built again in the new language.
            const auto shown = [&pill] {
                // Every call looks the row up afresh, because a change of language replaces the
                // wallet and an old pointer would be left behind. With no wallet, no row or no
                // label in it the result is empty, which differs from the expected text and keeps
                // the wait going.
                auto* wallet = pill.popover().get_child();
                auto* row = wallet ? test::findWidget<Gtk::Widget>(
                                         *wallet,
                                         [](Gtk::Widget& widget) { return widget.has_css_class("vorn-credits-error"); })
                                   : nullptr;
                auto* text = row ? test::findWidget<Gtk::Label>(*row, [](Gtk::Label&) { return true; }) : nullptr;
                return text ? text->get_text().raw() : std::string();
            };
            const auto expected = vornText(failing.english, failing.turkish, language);
            // Expects and doesn't assert, so a wrong text in German still lets the Arabic be
            // checked.
            EXPECT_TRUE(test::iterateMainContextUntil([&] { return shown() == expected; }))
                << language.rawValue() << ": " << shown();
            EXPECT_EQ(shown().find(*detail), std::string::npos) << shown();
            ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(pill.popover(), 2)));
            if (failing.deviceSignIn)
                test::writeScreenshot(*pill.popover().get_child(),
                                      test::artefactsDirectory() /
                                          fmt::format("credits-wallet-sign-in-failed-{}.png", language.rawValue()));
        }
        pill.popover().popdown();
        // The log folder and the logger end with this round, so the store's calls have to be over
        // first.
        ASSERT_TRUE(test::iterateMainContextUntil(settled));
        window.unset_child();
    }
}

// The texts of every label under `root`.
std::vector<std::string> labelTexts(Gtk::Widget& root) {
    // Goes depth first: the root's own text if it is a label, then each child's subtree in order.
    // Visibility isn't looked at, so the text of a hidden label is in the list too.
    std::vector<std::string> texts;
    if (auto* label = dynamic_cast<Gtk::Label*>(&root)) texts.push_back(label->get_text());
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        for (auto& text : labelTexts(*child)) texts.push_back(std::move(text));
    return texts;
}

// The gateway answers with an error status, its body a line of text or a proxy's HTML page: the AI card's account
// section says what kind of failure it is in the interface's language alone, here Russian and Japanese, and shows no
// word or tag of the answer; the log has the call, the status and a plain-text cut of the answer, once.
TEST_F(VornCreditsViewsTest, AGatewaysErrorStatusShowsItsKindOnTheCardAndLogsTheStatusWithAPlainCut) {
    // The log's cut of this page is "502 Bad Gateway 502 Bad Gateway nginx/1.22.1": the title, the
    // heading and the last line. The tags and the whole content of the style element are dropped,
    // and the pieces are joined by single spaces.
    const std::string proxyPage =
        "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title><style>body{color:#c00}</style></head>\n"
        "<body><center><h1>502 Bad Gateway</h1></center><hr><center>nginx/1.22.1</center></body></html>\n";
    // `logged` is the log's message after the cut. The 503 and the 502 share one text on the card
    // and the 400 has another, so the kind follows the status and not the body. The JSON body has
    // no tags and is logged as it came.
    const struct {
        const char* name;
        test::FakeCreditsGateway::Reply answer;
        std::string logged;
        std::string english;
        std::string turkish;
    } cases[] = {
        {"a service down",
         {503, "Service temporarily unavailable"},
         "The credits call GET /v1/me failed: HTTP 503: Service temporarily unavailable",
         "The Quillmere service is unavailable right now. Please try again later.",
         "Quillmere hizmeti şu anda kullanılamıyor. Lütfen daha sonra yeniden deneyin."},
        {"a proxy's page",
         {502, proxyPage},
         "The credits call GET /v1/me failed: HTTP 502: 502 Bad Gateway 502 Bad Gateway nginx/1.22.1",
         "The Quillmere service is unavailable right now. Please try again later.",
         "Quillmere hizmeti şu anda kullanılamıyor. Lütfen daha sonra yeniden deneyin."},
        {"a refusal",
         {400, R"({"error":"bad_request","message":"Unknown client"})"},
         R"(The credits call GET /v1/me failed: HTTP 400: {"error":"bad_request","message":"Unknown client"})",
         "The Quillmere gateway refused the request. If this keeps happening, update the app.",
         "Quillmere geçidi isteği reddetti. Bu sürerse uygulamayı güncelleyin."},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.name);
        const test::TemporaryDirectory logs{"vorn-credits-log"};
        VornAppLogger logger{"VornKavo", logs.path()};
        useStoreLoggingTo(logger, gateway.baseURL());
        // Queued before the token is saved, because saving it sets off the GET /v1/me that has to
        // get this answer.
        gateway.queue("GET /v1/me", failing.answer);
        bool done = false;
        store->saveManualToken(test::FakeCreditsGateway::validToken, [&](bool) { done = true; });
        // The callback writes to the local `done` and the store logs to the local logger, so both
        // have to be finished before the round ends. Waiting for the error alone wouldn't show
        // that the callback has run.
        ASSERT_TRUE(test::iterateMainContextUntil([&] { return done && store->state().get().lastError; }));

        const auto naming = [&logger](const std::string& text) { return entriesNaming(logger, text); };
        EXPECT_EQ(naming(failing.logged), 1);
        EXPECT_EQ(naming("<"), 0) << "no markup in the log";

        for (const VornLanguage language : {VornLanguage::ru, VornLanguage::ja}) {
            // The section takes its language when it is made, so each language gets a new one. The
            // error is already in the store by then, and the labels can be read without waiting.
            auto* section =
                Gtk::make_managed<VornCreditsAccountSection>(store, cardState, VornGlassTokens::accentViolet, language);
            section->set_size_request(560, -1);
            present(*section);
            const auto expected = vornText(failing.english, failing.turkish, language);
            // Were the English to come back from the lookup, the check below would pass for a card
            // that isn't translated at all.
            ASSERT_NE(expected, failing.english) << "a catalog translation";
            const auto texts = labelTexts(*section);
            // One label has to hold exactly the expected text; a label that only contains it
            // wouldn't count.
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << language.rawValue();
            // The pieces come from all three answers and each is looked for in every case. The
            // search is case-sensitive.
            for (const auto& text : texts)
                for (const char* answer : {"HTTP", "<", "Gateway", "nginx", "temporarily", "Unknown client"})
                    EXPECT_EQ(text.find(answer), std::string::npos) << text;
            // The status keeps the pictures apart, as in credits-card-gateway-error-503-ru.png;
            // the 502 and 503 cases show the same text.
            test::writeScreenshot(*section->get_parent(),
                                  test::artefactsDirectory() / fmt::format("credits-card-gateway-error-{}-{}.png",
                                                                           failing.answer.status, language.rawValue()));
            window.unset_child();
        }
    }
}

// Every way in of the sign-in block, as the signed-out wallet offers them.
TEST_F(VornCreditsViewsTest, TheSignInBlockWaitsForTheBrowserOrTheDeviceCode) {
    // Fifty pending answers keep the device sign-in waiting for as long as the test looks at it,
    // so that it ends by the Cancel press and not by an approval or an error.
    gateway.setDevicePolls(std::vector<std::string>(50, "authorization_pending"));
    auto& pill = showPill();
    Gtk::Widget& wallet = openWallet(pill);

    press(wallet, "Sign In via Browser ↗");
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return store->state().get().pendingConnectURL.has_value(); }));
    EXPECT_TRUE(test::containsLabel(wallet, "Complete sign-in in your browser…"));
    // Emptied so that only what Open Browser opens is compared: the address of the sign-in already
    // waiting, not of a new one.
    opened.clear();
    press(wallet, "Open Browser ↗");
    EXPECT_EQ(opened, std::vector<std::string>{*store->state().get().pendingConnectURL});
    press(wallet, "Cancel");
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !store->state().get().isSigningIn; }));
    EXPECT_FALSE(test::containsLabel(wallet, "Complete sign-in in your browser…"));

    // The device code is one of the options this button unfolds, so it has to be pressed first.
    press(wallet, "Other sign-in options (Device Code, Connection Code)");
    press(wallet, "Device Code");
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return test::containsLabel(wallet, "WXYZ-1234"); }));
    EXPECT_TRUE(test::containsLabel(wallet, "Waiting for device approval in browser…"));
    // The browser's waiting block must be gone; the device code's own button is named "Open ↗".
    EXPECT_EQ(test::buttonNamed(wallet, "Open Browser ↗"), nullptr);
    opened.clear();
    press(wallet, "Open ↗");
    EXPECT_EQ(opened, std::vector<std::string>{gateway.baseURL() + "/device?code=WXYZ-1234"});

    // Puts another text on the clipboard first, so that finding the code there afterwards shows
    // that Copy wrote it.
    pill.get_clipboard()->set_text("something else");
    press(wallet, "Copy");
    EXPECT_TRUE(test::containsLabel(wallet, "Copied"));
    // GTK reads the clipboard asynchronously even when this process owns its content. The optional
    // tells "not read yet" from an empty text, and the callback holds references to these locals,
    // so the wait below has to come before they go out of scope.
    std::optional<std::string> copied;
    auto clipboard = pill.get_clipboard();
    clipboard->read_text_async(
        [&](const Glib::RefPtr<Gio::AsyncResult>& result) { copied = clipboard->read_text_finish(result).raw(); });
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return copied.has_value(); }));
    EXPECT_EQ(*copied, "WXYZ-1234");
    press(wallet, "Cancel");
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !store->state().get().isSigningIn; }));
    EXPECT_FALSE(test::containsLabel(wallet, "WXYZ-1234"));
}

// One section stays in the window from start to end, so both layouts and the changes between them
// are seen on the same object.
TEST_F(VornCreditsViewsTest, TheCardsAccountSectionShowsTheBalanceAndTheLimitsOnceSignedIn) {
    auto* section =
        Gtk::make_managed<VornCreditsAccountSection>(store, cardState, VornGlassTokens::accentViolet, VornLanguage::en);
    section->set_size_request(560, -1);
    present(*section);
    EXPECT_FALSE(section->showsConnectedLayout());
    EXPECT_TRUE(test::containsLabel(*section, "Not connected"));
    EXPECT_TRUE(test::containsLabel(*section, "Sign In via Browser ↗"));

    signIn();
    ASSERT_TRUE(section->showsConnectedLayout());
    EXPECT_TRUE(test::containsLabel(*section, "2,500 cr"));
    EXPECT_TRUE(test::containsLabel(*section, "≈ $2.50"));
    EXPECT_TRUE(test::containsLabel(*section, "ada@example.com"));
    EXPECT_FALSE(test::containsLabel(*section, "Not connected"));
    EXPECT_FALSE(test::containsLabel(*section, "VornKavo Spending")) << "no budget and no warnings: no summary";

    press(*section, "Spending limits & low-balance alerts");
    // Whether the editor is unfolded is kept in `cardState`, outside the section, so it doesn't
    // depend on which layout the section shows.
    EXPECT_TRUE(cardState.state().get().isExpanded(VornAIUnifiedSettingsUIState::Section::budgetEditor));
    ASSERT_NE(find<VornAppBudgetEditorBlock>(*section), nullptr);

    gateway.queue("GET /v1/me", {500, R"({"error":"server_error","message":"The gateway is resting"})"});
    press(*section, "Refresh");
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return store->state().get().lastError.has_value(); }));
    EXPECT_TRUE(test::containsLabel(*section, store->state().get().lastError->localizedDescription(VornLanguage::en)));

    // Pressed right after a failed refresh: an error leaves the account signed in, and its Sign
    // Out button with it.
    press(*section, "Sign Out");
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !section->showsConnectedLayout(); }));
    EXPECT_TRUE(test::containsLabel(*section, "Not connected"));
    EXPECT_TRUE(cardState.state().get().isExpanded(VornAIUnifiedSettingsUIState::Section::budgetEditor))
        << "the card keeps its view state across sign-out";
}

// Pictures of the pill, the wallet and the card's account section, signed out and signed in, in
// English and Turkish, for a person to look at.
// The families of the faces a label draws its text with, by the byte each run starts at.
std::vector<std::pair<int, std::string>> fontFamilies(const Gtk::Label& label) {
    // Walks the runs of the first line, which is enough for a label on one line. Runs come in
    // visual order, so their offsets rise only in text that runs from left to right, and the
    // caller's search depends on that.
    std::vector<std::pair<int, std::string>> out;
    // The cast leads to a layout that isn't const, as the C function takes it; the label isn't
    // changed. The pointer is borrowed from the label and isn't to be freed.
    PangoLayout* layout = const_cast<Gtk::Label&>(label).get_layout()->gobj();
    for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
        // The item's font is the one Pango chose for these characters after any fallback, which
        // may not be the family the label asked for.
        auto* item = static_cast<PangoGlyphItem*>(run->data)->item;
        PangoFontDescription* description = pango_font_describe(item->analysis.font);
        // The family name belongs to the description, so it is copied into the string here, before
        // the description is freed.
        out.emplace_back(item->offset, pango_font_description_get_family(description));
        pango_font_description_free(description);
    }
    return out;
}

// The pill's rounded face draws figures and Latin letters; Cyrillic letters, which it draws in their cursive forms,
// come in the system's upright face.
TEST_F(VornCreditsViewsTest, ThePillDrawsCyrillicLettersUpright) {
    signIn();
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::ru, VornLanguage::uk}) {
        auto& pill = showPill(language);
        // `get_native` returns the interface and not a widget, so the cast goes across to the
        // widget side of the same object. It throws if there is none.
        auto& native = dynamic_cast<Gtk::Widget&>(*pill.get_native());
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(native, 2)));
        const std::string text = pill.label().get_text();
        SCOPED_TRACE(text);
        const auto families = fontFamilies(pill.label());
        ASSERT_FALSE(families.empty());
        // The text starts with the balance, so the first run is the one that draws the figures.
        EXPECT_EQ(families.front().second, "Comfortaa") << "the figures";
        // The first letter: Latin, or the lead byte of a Cyrillic one.
        const auto letter = static_cast<std::size_t>(
            std::find_if(
                text.begin(), text.end(),
                [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '\xD0' || c == '\xD1'; }) -
            text.begin());
        // With no letter found the index equals the size. In "2,500 cr" it is 6, the byte of the
        // "c". The lead bytes D0 and D1 cover U+0400 to U+047F, where the Russian and Ukrainian
        // letters are.
        ASSERT_LT(letter, text.size());
        std::string familyOfTheLetters;
        // The last run that starts at or before the letter is the one that draws it. With runs at
        // 0 and 6 and the letter at 6 that is the second; with a single run at 0 it is that one.
        for (const auto& [offset, family] : families)
            if (offset <= static_cast<int>(letter)) familyOfTheLetters = family;
        // Compares two truths: English letters have to be in Comfortaa, and Russian and Ukrainian
        // ones in any other family, since the system's face differs from machine to machine.
        EXPECT_EQ(familyOfTheLetters == "Comfortaa", language == VornLanguage::en) << familyOfTheLetters;
    }
}

// Saves three pictures, of the pill, the wallet and the card's section, for each of five languages
// in both states, thirty in all. It checks no text; it fails only if a step towards a picture
// does.
TEST_F(VornCreditsViewsTest, PicturesInFiveLanguages) {
    // The profile is filled before signing in, so the first look at the account already has it.
    // The figures agree with the warning's text: 8.5 of 10 credits spent today is 85%.
    gateway.profile["held_micros"] = 300'000;
    gateway.profile["current_app_budget"] = {
        {"app", "VornKavo"},          {"daily_limit_credits", 10}, {"monthly_limit_credits", 200},
        {"spent_today_credits", 8.5}, {"spent_month_credits", 42}, {"near_limit", true}};
    gateway.profile["budget_warnings"] = Json::array(
        {{{"app", "VornKavo"}, {"kind", "daily"}, {"severity", "warning"}, {"message", "85% of today's cap used."}}});
    // Waits on the widget's native window: waiting on the widget itself leaves it with a draw pending.
    const auto shot = [](Gtk::Widget& widget, const std::string& name) {
        Gtk::Widget& native = dynamic_cast<Gtk::Widget&>(*widget.get_native());
        // An assertion returns from this lambda alone: if the frames don't come the test is marked
        // as failed, this picture is skipped and the others are still taken.
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(native, 3)));
        test::writeScreenshot(widget, test::artefactsDirectory() / name);
    };
    // Signed out comes first because signing in happens once and lasts for the whole second round.
    for (const bool signedIn : {false, true}) {
        if (signedIn) signIn();
        const char* state = signedIn ? "connected" : "signed-out";
        for (const VornLanguage language :
             {VornLanguage::en, VornLanguage::tr, VornLanguage::ru, VornLanguage::ar, VornLanguage::fa}) {
            const std::string suffix = fmt::format("{}-{}.png", state, language.rawValue());
            auto& pill = showPill(language);
            // From the right in Arabic and Persian, as their window is laid out, the wallet built after it too.
            VornLayoutDirection::apply(window, language);
            shot(*pill.get_parent(), "credits-pill-" + suffix);
            Gtk::Widget& wallet = openWallet(pill);
            shot(wallet, "credits-wallet-" + suffix);
            // Closed before the section takes the pill's place in the window.
            pill.popover().popdown();

            // `toggle` would fold an open editor again, and `cardState` is shared by all rounds,
            // so it is called only while the editor is folded: in the first signed-in round and
            // not in the four after it.
            if (signedIn && !cardState.state().get().isExpanded(VornAIUnifiedSettingsUIState::Section::budgetEditor))
                cardState.toggle(VornAIUnifiedSettingsUIState::Section::budgetEditor);
            auto* section =
                Gtk::make_managed<VornCreditsAccountSection>(store, cardState, VornGlassTokens::accentViolet, language);
            section->set_size_request(560, -1);
            present(*section);
            shot(*section->get_parent(), "credits-card-section-" + suffix);
            window.unset_child();
        }
    }
    // Persian comes last, so the window is still laid out from the right at this point.
    VornLayoutDirection::apply(window, VornLanguage::en);
}

}  // namespace
}  // namespace vorn
