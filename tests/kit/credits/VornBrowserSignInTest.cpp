#include "kit/Cloud/VornBrowserSignIn.hpp"
#include "kit/Cloud/VornSignInPage.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/CurlSupport.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "TestBrowser.hpp"
#include "support/unit/FakeCreditsGateway.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ProcessThreads.hpp"
#include "support/unit/RawLoopbackClient.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using test::FakeCreditsGateway;
using Kind = VornCreditsError::Kind;

namespace {

class VornBrowserSignInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CurlSupport::ensureGlobalInit()); }
    void TearDown() override {
        // The browser's visits end once the port is closed.
        signIn_.reset();
        VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en));
    }

    // Starts the sign-in on the main loop; the "browser" visits the connect page on a thread of its own.
    void start(double timeoutSeconds = 30, bool openBrowser = true,
               VornPKCECrypto::RandomSource random = fillSecureRandom) {
        manager_ = std::make_shared<VornCreditsAccountManager>(
            VornCreditsAccountManager::Options{temp_ / "account", std::nullopt, gatewayBase_, &logger_,
                                               [this](const std::string& url) {
                                                   opened_.push_back(url);
                                                   if (autoVisit_) browser_.visit(url);
                                               },
                                               std::move(random)});
        signIn_ =
            VornBrowserSignIn::start(manager_,
                                     {portalBase_, language_, timeoutSeconds, openBrowser,
                                      [this](const std::string& url) { connectURL_ = url; }},
                                     [this](VornCreditsResult<std::string> result) { result_ = std::move(result); });
    }
    bool finished() const { return result_.has_value(); }
    VornCreditsResult<std::string> waitForResult() {
        EXPECT_TRUE(test::iterateMainContextUntil([this] { return finished(); }, std::chrono::seconds(30)));
        return result_.value_or(tl::unexpected(VornCreditsFailure(VornCreditsError::signInFailed("no result"))));
    }
    std::string connectURL() {
        EXPECT_TRUE(test::iterateMainContextUntil([this] { return !connectURL_.empty() || result_.has_value(); }));
        return connectURL_;
    }
    std::uint16_t port() {
        return static_cast<std::uint16_t>(std::stoi(test::queryItems(connectURL())["redirect_uri"].substr(17)));
    }
    bool pageShown(std::size_t count) {
        return test::iterateMainContextUntil([&] { return browser_.pageCount() >= count; });
    }

    test::TemporaryDirectory temp_;
    VornAppLogger logger_{"VornKavo", temp_ / "logs"};
    test::ScopedEnvironment config_{"XDG_CONFIG_HOME", (temp_ / "config").string()};
    test::ScopedEnvironment gatewayVariable_{"QUILLMERE_API_URL", std::nullopt};
    FakeCreditsGateway gateway_;
    // The portal's connect page and the gateway's API are the same fake unless a test parts them.
    std::string gatewayBase_ = gateway_.baseURL();
    std::string portalBase_ = gateway_.baseURL() + "//";
    VornLanguage language_ = VornLanguage::en;
    test::TestBrowser browser_;
    bool autoVisit_ = true;
    std::vector<std::string> opened_;
    std::shared_ptr<VornCreditsAccountManager> manager_;
    std::unique_ptr<VornBrowserSignIn> signIn_;
    std::string connectURL_;
    std::optional<VornCreditsResult<std::string>> result_;
};

}  // namespace

TEST_F(VornBrowserSignInTest, TheBrowserComesBackWithACodeThatIsRedeemedAndAnsweredInTheLanguageItWasStartedIn) {
    // The page names its language and direction, so the browser lays out and reads an Arabic page as one.
    struct Case {
        VornLanguage language;
        std::string title;
        const char* root;
    } cases[] = {
        {VornLanguage::en, "✓ Quillmere Account Connected", R"(<html lang="en" dir="ltr">)"},
        {VornLanguage::tr, "✓ Quillmere Hesabı Bağlandı", R"(<html lang="tr" dir="ltr">)"},
        {VornLanguage::ar, vornText("✓ Quillmere Account Connected", "✓ Quillmere Hesabı Bağlandı", VornLanguage::ar),
         R"(<html lang="ar" dir="rtl">)"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.title);
        // The user defaults say otherwise: the page is in the language the sign-in was started in.
        VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(
            c.language == VornLanguage::en ? VornLanguage::tr : VornLanguage::en));
        language_ = c.language;
        start();
        auto token = waitForResult();
        ASSERT_TRUE(token) << token.error().localizedDescription(VornLanguage::en);
        EXPECT_EQ(*token, FakeCreditsGateway::validToken);
        EXPECT_EQ(manager_->savedToken(), FakeCreditsGateway::validToken);
        ASSERT_TRUE(pageShown(i + 1));
        const auto page = browser_.page(i);
        EXPECT_EQ(page.status, 200);
        EXPECT_NE(page.body.find(std::string("<title>") + c.title + "</title>"), std::string::npos) << page.body;
        EXPECT_NE(page.body.find(c.root), std::string::npos) << page.body;
        EXPECT_NE(page.body.find("#3ee6a8"), std::string::npos);
        manager_->clearLocalToken();
        connectURL_.clear();
        result_.reset();
    }

    // The connect page the browser was sent to.
    ASSERT_EQ(opened_.size(), std::size(cases));
    const auto& url = opened_.back();
    EXPECT_EQ(url.rfind(gateway_.baseURL() + "/baglan?", 0), 0u) << url;  // one slash before baglan
    auto query = test::queryItems(url);
    EXPECT_EQ(query["redirect_uri"].rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(query["code_challenge_method"], "S256");
    EXPECT_EQ(query["code_challenge"].size(), 43u);
    EXPECT_EQ(query["state"].size(), 22u);
    EXPECT_EQ(query["client"], VornCreditsAccountManager::currentAppHeader());
    // The fake checked the verifier against this challenge before it gave the token.
    EXPECT_EQ(gateway_.requestsTo("POST /v1/connect/token").size(), std::size(cases));
}

TEST_F(VornBrowserSignInTest, ACallbackWithoutTheStateThatWasSentIsRefusedAndTheWaitGoesOn) {
    // Missing, different and blank states each get the mismatch page; the missing-code callback the
    // amber page; then the browser comes back properly.
    const std::vector<std::map<std::string, std::optional<std::string>>> strays = {
        {{"state", std::nullopt}},
        {{"state", "forged-state"}},
        {{"state", "  "}},
        {{"code", std::nullopt}},
    };
    autoVisit_ = false;
    start();
    const auto url = connectURL();
    for (std::size_t i = 0; i < strays.size(); ++i) {
        gateway_.setConnectRedirectOverrides(strays[i]);
        browser_.visit(url);
        ASSERT_TRUE(pageShown(i + 1));
        const auto page = browser_.page(i);
        EXPECT_EQ(page.status, 400);
        const bool missingCode = strays[i].count("code") > 0;
        EXPECT_NE(page.body.find(missingCode ? "Missing authorization code" : "Connection verification failed"),
                  std::string::npos)
            << page.body;
        EXPECT_NE(page.body.find(missingCode ? "#ffb84d" : "#ff647c"), std::string::npos);
        EXPECT_FALSE(finished());
    }
    gateway_.setConnectRedirectOverrides({});
    browser_.visit(url);
    auto token = waitForResult();
    ASSERT_TRUE(token) << token.error().localizedDescription(VornLanguage::en);
    EXPECT_EQ(manager_->savedToken(), FakeCreditsGateway::validToken);
}

TEST_F(VornBrowserSignInTest, ARefusalFromThePortalEndsTheSignInWithItsEscapedDescription) {
    struct Case {
        std::map<std::string, std::optional<std::string>> redirect;
        std::string message, shown;
    } cases[] = {
        {{{"code", std::nullopt}, {"error", "access_denied"}, {"error_description", "You said <no> & left"}},
         "You said <no> & left",
         "You said &lt;no&gt; &amp; left"},
        {{{"code", std::nullopt}, {"error", "access_denied"}}, "access_denied", "access_denied"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        gateway_.setConnectRedirectOverrides(cases[i].redirect);
        start();
        auto result = waitForResult();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), VornCreditsFailure(VornCreditsError::signInFailed(cases[i].message)));
        ASSERT_TRUE(pageShown(i + 1));
        EXPECT_NE(browser_.page(i).body.find("Connection declined"), std::string::npos);
        EXPECT_NE(browser_.page(i).body.find(cases[i].shown), std::string::npos) << browser_.page(i).body;
        result_.reset();
        connectURL_.clear();
    }
    EXPECT_EQ(manager_->savedToken(), std::nullopt);
}

TEST_F(VornBrowserSignInTest, StrayRequestsAreAnsweredAndTheLastValueOfARepeatedItemCounts) {
    autoVisit_ = false;
    start();
    const auto url = connectURL();
    const auto loopback = "http://127.0.0.1:" + std::to_string(port());
    // The status of the answer to a raw request; requests that are no HTTP get a 400 and nothing else.
    const auto statusOf = [this](const std::string& request) {
        test::RawLoopbackClient connection(port());
        connection.send(request);
        const auto answer = connection.readAll();
        return answer.starts_with("HTTP/1.") ? answer.substr(9, 3) : answer;
    };
    EXPECT_EQ(statusOf("GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n"), "204");
    EXPECT_EQ(statusOf("GET /robots.txt HTTP/1.0\r\n\r\n"), "204");
    EXPECT_EQ(statusOf("GET\r\n\r\n"), "400");
    EXPECT_EQ(statusOf("GET /\xff\xfe HTTP/1.1\r\n\r\n"), "400");
    EXPECT_FALSE(finished());

    // The portal's redirect, replayed with earlier wrong values that the later ones replace.
    browser_.visit(url, false);
    ASSERT_TRUE(pageShown(1));
    const auto location = browser_.page(0).header("location");
    ASSERT_TRUE(location);
    browser_.visit(loopback + "/callback?code=bogus&state=nope&" + location->substr(location->find('?') + 1));
    auto token = waitForResult();
    ASSERT_TRUE(token) << token.error().localizedDescription(VornLanguage::en);
    ASSERT_TRUE(pageShown(2));
    EXPECT_EQ(browser_.page(1).status, 200);
}

TEST_F(VornBrowserSignInTest, AConnectionThatNeverSendsCannotHoldUpTheRealCallback) {
    autoVisit_ = false;
    start();
    const auto url = connectURL();
    // Two silent connections and one that stops in the middle of its request line, never closed
    // by the server: read one after the other, they would hold the wait for ever.
    test::RawLoopbackClient silent(port()), alsoSilent(port()), halfLine(port());
    ASSERT_TRUE(silent.connected() && alsoSilent.connected() && halfLine.connected());
    halfLine.send("GET /?code=");
    // A stray request sent after them is answered: the server has taken the three and read the half line.
    test::RawLoopbackClient stray(port());
    stray.send("GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(stray.readAll().starts_with("HTTP/1.1 204"));
    browser_.visit(url);
    auto token = waitForResult();
    ASSERT_TRUE(token) << token.error().localizedDescription(VornLanguage::en);
}

TEST_F(VornBrowserSignInTest, DroppingTheSignInEndsTheWaitAtOnceAndClosesThePort) {
    autoVisit_ = false;
    start(120);
    const auto listening = port();
    test::RawLoopbackClient waiting(listening);
    EXPECT_TRUE(waiting.connected());
    signIn_.reset();
    EXPECT_FALSE(test::RawLoopbackClient(listening).connected());
    EXPECT_EQ(waiting.readAll(), "");  // the open connection is closed too
    ASSERT_TRUE(test::everyEarlierHopRan());
    EXPECT_FALSE(finished());
}

TEST_F(VornBrowserSignInTest, DroppingTheSignInWhileTheCodeIsRedeemedAbortsTheRedemption) {
    FakeCreditsGateway::Reply hang;
    hang.neverAnswer = true;
    gateway_.queue("POST /v1/connect/token", hang);
    start();
    ASSERT_TRUE(
        test::iterateMainContextUntil([this] { return !gateway_.requestsTo("POST /v1/connect/token").empty(); }));
    signIn_.reset();
    ASSERT_TRUE(pageShown(1));
    EXPECT_EQ(browser_.page(0).status, 0);  // the browser's connection closed without a page
    // The aborted redemption's worker has handed its result over once it has ended, before a hop posted now.
    ASSERT_TRUE(test::iterateMainContextUntil([] { return test::threadsNamed("vorn-worker") == 0; }));
    ASSERT_TRUE(test::everyEarlierHopRan());
    EXPECT_FALSE(finished());
    EXPECT_EQ(manager_->savedToken(), std::nullopt);
}

TEST_F(VornBrowserSignInTest, WithoutACallbackTheSignInTimesOutAfterAtLeastOneSecond) {
    autoVisit_ = false;
    const auto started = std::chrono::steady_clock::now();
    start(0);
    auto result = waitForResult();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is(Kind::signInTimedOut));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(VornBrowserSignInTest, ARejectedCodeShowsItsPageAndFailsWithTheGatewaysError) {
    gateway_.queue("POST /v1/connect/token", {400, R"({"error":"invalid_grant"})"});
    language_ = VornLanguage::tr;
    start();
    auto result = waitForResult();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), VornCreditsFailure(VornCreditsError::serverError(400, R"({"error":"invalid_grant"})")));
    ASSERT_TRUE(pageShown(1));
    EXPECT_EQ(browser_.page(0).status, 400);
    EXPECT_NE(browser_.page(0).body.find("Bağlantı kodu geçersiz veya süresi doldu"), std::string::npos);
}

// The browser comes back with a good code, but the gateway that redeems it cannot be reached or fails: the
// page says what the application says of that, not that the code was wrong.
TEST_F(VornBrowserSignInTest, AGatewayThatCannotRedeemTheCodeIsNotBlamedOnTheCode) {
    struct Case {
        const char* what;
        std::function<void()> stage;
    } cases[] = {
        {"no gateway listens",
         [this] { gatewayBase_ = "http://127.0.0.1:" + std::to_string(test::RecordingHttpServer::unusedPort()); }},
        {"the gateway fails",
         [this] {
             gateway_.queue("POST /v1/connect/token", {503, "down for maintenance"});
         }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        cases[i].stage();
        start();
        auto result = waitForResult();
        ASSERT_FALSE(result);
        ASSERT_TRUE(pageShown(i + 1));
        const auto page = browser_.page(i);
        EXPECT_EQ(page.status, 502);
        EXPECT_NE(page.body.find("<title>Could not finish connecting</title>"), std::string::npos) << page.body;
        EXPECT_NE(page.body.find(result.error().localizedDescription(VornLanguage::en)), std::string::npos)
            << page.body;
        EXPECT_EQ(page.body.find("expired or invalid"), std::string::npos) << page.body;
        gatewayBase_ = gateway_.baseURL();
        result_.reset();
        connectURL_.clear();
    }
    EXPECT_EQ(manager_->savedToken(), std::nullopt);
}

// The gateway fails the redemption with an error status, its body a line of text or a proxy's HTML page: the page
// says what kind of failure it is in the language the sign-in was started in, here Russian and Japanese, and nothing
// of the answer; the log has the status and a plain-text cut of the answer, once.
TEST_F(VornBrowserSignInTest, AGatewaysErrorStatusIsToldOnThePageByItsKindAndLoggedWithAPlainCut) {
    const struct {
        FakeCreditsGateway::Reply answer;
        std::string logged;
    } cases[] = {
        {{503, "Service temporarily unavailable"}, "HTTP 503: Service temporarily unavailable"},
        {{502,
          "<html><head><title>502 Bad Gateway</title></head>\n<body><center><h1>502 Bad Gateway</h1></center>"
          "<hr><center>nginx/1.22.1</center></body></html>"},
         "HTTP 502: 502 Bad Gateway 502 Bad Gateway nginx/1.22.1"},
    };
    std::size_t pages = 0;
    for (const auto& c : cases) {
        for (const VornLanguage language : {VornLanguage::ru, VornLanguage::ja}) {
            SCOPED_TRACE(c.logged + " in " + std::string(language.rawValue()));
            gateway_.queue("POST /v1/connect/token", c.answer);
            language_ = language;
            start();
            ASSERT_FALSE(waitForResult());
            ASSERT_TRUE(pageShown(++pages));
            const auto page = browser_.page(pages - 1);
            EXPECT_EQ(page.status, 502);
            const auto kind =
                vornText("The Quillmere service is unavailable right now. Please try again later.",
                         "Quillmere hizmeti şu anda kullanılamıyor. Lütfen daha sonra yeniden deneyin.", language);
            EXPECT_NE(page.body.find(kind), std::string::npos) << page.body;
            for (const char* answer : {"HTTP", "temporarily", "Bad Gateway", "nginx", "&lt;"})
                EXPECT_EQ(page.body.find(answer), std::string::npos) << answer << " in " << page.body;
            result_.reset();
            connectURL_.clear();
        }
        const auto entries = logger_.recentEntries(100);
        EXPECT_EQ(
            std::count_if(entries.begin(), entries.end(),
                          [&](const VornLogEntry& entry) { return entry.message.find(c.logged) != std::string::npos; }),
            2)
            << "once for each sign-in";
    }
}

TEST_F(VornBrowserSignInTest, NothingStartsWithoutSecureRandomBytesOrAUsablePortal) {
    start(30, true, [](void*, std::size_t) { return false; });
    auto noRandom = waitForResult();
    ASSERT_FALSE(noRandom);
    ASSERT_NE(noRandom.error().creditsError(), nullptr);
    EXPECT_EQ(noRandom.error().creditsError()->kind, Kind::noSecureRandom);
    EXPECT_NE(noRandom.error().localizedDescription(VornLanguage::en).find("secure random"), std::string::npos);

    result_.reset();
    portalBase_ = "not a portal";
    start();
    auto noPortal = waitForResult();
    ASSERT_FALSE(noPortal);
    EXPECT_TRUE(noPortal.error().is(Kind::invalidGatewayURL));
    ASSERT_TRUE(test::everyEarlierHopRan());
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(connectURL_.empty());
}

TEST(VornSignInPage, PagesCarryTheirStatusAndTextInTheLanguage) {
    const auto page = VornSignInPage::of(VornSignInPage::Kind::missingCode, VornLanguage::tr);
    const auto& body = page.html;
    EXPECT_EQ(page.status, 400);
    EXPECT_EQ(VornSignInPage::of(VornSignInPage::Kind::connected, VornLanguage::en).status, 200);
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 9);  // ten lines
    EXPECT_NE(body.find("<title>Yetkilendirme kodu eksik</title>"), std::string::npos);
    EXPECT_NE(body.find("Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz."), std::string::npos);
}

// The pages that send the user back to the app name its sign-in button as the button reads, in every language.
TEST(VornSignInPage, PagesThatSendTheUserBackNameTheSignInButtonAsItReads) {
    for (const auto language : VornLanguage::allCases()) {
        SCOPED_TRACE(std::string(language.rawValue()));
        std::string button = vornText("Sign In via Browser ↗", "Tarayıcı Üzerinden Giriş Yap ↗", language);
        button.erase(button.rfind(" ↗"));
        for (const auto kind : {VornSignInPage::Kind::rejectedCode, VornSignInPage::Kind::gatewayFailed})
            EXPECT_NE(VornSignInPage::of(kind, language).html.find(button), std::string::npos) << button;
    }
}
