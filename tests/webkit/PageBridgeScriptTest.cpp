/*
 * Installs the bridge script in a web page, lets the page set titles, badges, notifications and
 * media, and checks what reaches the host. Messages travel from page to host on the main loop, so
 * a test changes the page, waits for a message and only then counts. host.messages() holds
 * everything that was posted, while accepted() gives just the messages the host took as valid.
 * Many tests set the document title last and use its report as the sign that everything posted
 * earlier has come in.
 */
#include "BridgeFixture.hpp"

#include <nlohmann/json.hpp>

namespace vorn::test {
namespace {

using BridgeScriptInPage = BridgeFixture;

TEST_F(BridgeScriptInPage, ReportsTheTitleOnceWhenTheDocumentIsReady) {
    install();
    loadPage("/bridge.html");
    ASSERT_TRUE(waitForTitle("Bridge fixture"));
    const auto titles = accepted<KavoBridgeTitleMessage>();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].url, server.url("/bridge.html"));
}

TEST_F(BridgeScriptInPage, ABurstOfTitleChangesGivesOneMessageAndTheSameTitleNone) {
    install();
    loadPage("/bridge.html");
    ASSERT_TRUE(waitForTitle("Bridge fixture"));
    // Five changes 20 ms apart, well inside one 120 ms quiet period.
    run("[1, 2, 3, 4, 5].forEach(function (i) {"
        "  setTimeout(function () { document.title = '(' + i + ') Chat'; }, i * 20); });");
    ASSERT_TRUE(waitForTitle("(5) Chat"));
    // The same title again, then a marker long after the debounce has run for it.
    run("document.title = '(5) Chat'; setTimeout(function () { document.title = 'marker'; }, 600);");
    ASSERT_TRUE(waitForTitle("marker"));
    const auto titles = accepted<KavoBridgeTitleMessage>();
    // The three are the first title, (5) Chat and the marker. Titles (1) to (4) fell inside the
    // quiet period, and setting (5) Chat again was no change.
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[1].title, "(5) Chat");
}

TEST_F(BridgeScriptInPage, ATitleElementAddedLaterIsReportedThroughTheHead) {
    install();
    loadPage("/no-title.html");
    // Waiting for the empty title first makes sure that the late one comes as a report of its own
    // and not as part of the first.
    ASSERT_TRUE(waitForTitle(""));
    run("var t = document.createElement('title'); t.textContent = 'Late title'; document.head.appendChild(t);");
    ASSERT_TRUE(waitForTitle("Late title"));
}

TEST_F(BridgeScriptInPage, LongTitlesAndAddressesArriveCut) {
    install();
    server.addPage("/long.html", "<!doctype html><title>" + std::string(400, 'T') + "</title>");
    loadPage("/long.html?" + std::string(1500, 'q'));
    // The page's title has 400 letters, so finding 300 here shows that the wait goes by the
    // reported title and not by the document's own.
    ASSERT_TRUE(waitForTitle(std::string(300, 'T')));
    const auto title = accepted<KavoBridgeTitleMessage>().at(0);
    ASSERT_TRUE(title.url);
    // The query alone has 1500 characters, so the address is certainly over the limit of 1000.
    EXPECT_EQ(title.url->size(), 1000u);
}

TEST_F(BridgeScriptInPage, BadgePolyfillFollowsItsTable) {
    install();
    loadPage("/bridge.html");
    struct Case {
        const char* call;
        int count;
        bool hasFlag;
    };
    // Only a call with no argument sets the flag, meaning a badge without a number; an explicit
    // null counts as 0. Negative numbers and text that is no number become 0, 12.7 loses its
    // fraction, '5' is read as a number, and 123456 stops at 9999.
    const Case cases[] = {
        {"navigator.setAppBadge()", 0, true},        {"navigator.setAppBadge(0)", 0, false},
        {"navigator.setAppBadge(-4)", 0, false},     {"navigator.setAppBadge(null)", 0, false},
        {"navigator.setAppBadge('many')", 0, false}, {"navigator.setAppBadge(12.7)", 12, false},
        {"navigator.setAppBadge('5')", 5, false},    {"navigator.setAppBadge(123456)", 9999, false},
        {"navigator.clearAppBadge()", 0, false},
    };
    for (const auto& c : cases) run(std::string(c.call) + ";");
    // The badges are compared by index below, so all of them must have arrived, in the order of
    // the calls.
    ASSERT_TRUE(iterateMainContextUntil(
        [&] { return accepted<KavoBridgeAppBadgeMessage>().size() == std::size(cases); }, WebTestHost::timeout));
    const auto badges = accepted<KavoBridgeAppBadgeMessage>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(badges[i].count, cases[i].count) << cases[i].call;
        EXPECT_EQ(badges[i].hasFlag, cases[i].hasFlag) << cases[i].call;
    }
    // This call posts a further badge, so it has to come after the table has been checked.
    EXPECT_EQ(text("navigator.setAppBadge(3).constructor.name"), "Promise");
}

TEST_F(BridgeScriptInPage, NotificationsArePostedCutAndGrantedWithoutAPrompt) {
    install();
    loadPage("/bridge.html");
    EXPECT_EQ(text("Notification.permission"), "granted");
    EXPECT_EQ(text("String(Notification.maxActions)"), "0");
    // The title changes only after onshow has fired and requestPermission has answered in both its
    // forms, first through the callback and then through the promise. Waiting for that title
    // therefore covers all three.
    run("var n = new Notification('Ada', {body: 'x'.repeat(1000), tag: 'chat-1', silent: 1, icon: 'i.png'});"
        "n.onshow = function () { Notification.requestPermission(function (p) {"
        "  Notification.requestPermission().then(function (q) { document.title = 'shown ' + p + ' ' + q; });"
        "}); };");
    ASSERT_TRUE(waitForTitle("shown granted granted"));
    const auto notes = accepted<KavoBridgeNotificationMessage>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, "Ada");
    EXPECT_EQ(notes[0].body, std::string(600, 'x'));
    EXPECT_EQ(notes[0].tag, "chat-1");
    // The page passed the number 1, which must arrive as a real boolean.
    EXPECT_TRUE(notes[0].silent);
    // The icon stays on the page.
    EXPECT_EQ(host.messages().back().json.find("i.png"), std::string::npos);
}

TEST_F(BridgeScriptInPage, AnEmptyNotificationIsPostedButDroppedByTheHost) {
    install();
    loadPage("/bridge.html");
    // The title is set after the notification, so once its report is in, the notification has been
    // posted as well.
    run("new Notification(); document.title = 'after';");
    ASSERT_TRUE(waitForTitle("after"));
    bool posted = false;
    for (const auto& m : host.messages()) {
        const auto json = nlohmann::json::parse(m.json);
        if (json.at("type") == "notification") {
            posted = true;
            // Fields the page left out are still sent, as empty strings and false, so the host
            // does not have to deal with missing keys.
            EXPECT_EQ(json.at("title"), "");
            EXPECT_EQ(json.at("body"), "");
            EXPECT_EQ(json.at("tag"), "");
            EXPECT_EQ(json.at("silent"), false);
        }
    }
    EXPECT_TRUE(posted);
    // The message was seen among the raw ones above, so its absence here is the host's decision
    // and not a failure to post.
    EXPECT_TRUE(accepted<KavoBridgeNotificationMessage>().empty());
}

TEST_F(BridgeScriptInPage, ACutInsideAnEmojiArrivesWithTheBrokenHalfReplaced) {
    install();
    loadPage("/bridge.html");
    // 239 letters and an emoji: the 240-unit cut keeps only the emoji's first half.
    run("new Notification('a'.repeat(239) + '\\u{1F600}', {body: 'b'.repeat(599) + '\\u{1F600}!'});");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !accepted<KavoBridgeNotificationMessage>().empty(); }));
    const auto note = accepted<KavoBridgeNotificationMessage>().at(0);
    EXPECT_EQ(note.title, std::string(239, 'a') + "\xEF\xBF\xBD");
    // The body is cut at 600 units: 599 letters and the first half of the emoji stay, while its
    // second half and the exclamation mark are gone.
    EXPECT_EQ(note.body, std::string(599, 'b') + "\xEF\xBF\xBD");
}

TEST_F(BridgeScriptInPage, MuteAppliesToExistingMediaAndBeforeLaterPlay) {
    install();
    loadPage("/bridge.html");
    run("var loud = document.createElement('audio'); document.body.appendChild(loud); loud.play();");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !accepted<KavoBridgeAudioStateMessage>().empty(); }));
    EXPECT_TRUE(accepted<KavoBridgeAudioStateMessage>().at(0).playing);

    run(KavoWebBridgeScript::setMutedScript(true));
    // This covers the media elements of the fixture page as well as the one added by the test.
    EXPECT_EQ(text("String(Array.from(document.querySelectorAll('audio, video')).every(function (m) {"
                   " return m.muted; }))"),
              "true");
    run("var late = document.createElement('video'); document.body.appendChild(late); late.play();");
    ASSERT_TRUE(iterateMainContextUntil([&] { return accepted<KavoBridgeAudioStateMessage>().size() == 2; }));
    // Playing while muted is reported as not playing, because the host is told about sound and not
    // about playback.
    EXPECT_FALSE(accepted<KavoBridgeAudioStateMessage>().at(1).playing);
    // This element did not exist when the mute script ran, so the mute has to be kept as a state
    // that later media take on.
    EXPECT_EQ(text("String(late.muted)"), "true");

    run(KavoWebBridgeScript::setMutedScript(false));
    // Unmuting must reach both the page's own element and the one that was muted on arrival.
    EXPECT_EQ(text("String(document.getElementById('first').muted || late.muted)"), "false");
}

TEST_F(BridgeScriptInPage, StartsMutedAndWithTheDarkHintWhenAsked) {
    install(true, true);
    loadPage("/bridge.html");
    // No mute script is run here, so the muted state can only come from the installed start
    // script.
    EXPECT_EQ(text("String(window.__vornKavoMuted && document.getElementById('second').muted)"), "true");
    EXPECT_EQ(text("document.querySelector('meta[name=\"color-scheme\"]').content"), "dark");
}

TEST_F(BridgeScriptInPage, WithoutTheDarkHintThereIsNoColorSchemeMeta) {
    install(false, false);
    loadPage("/bridge.html");
    EXPECT_EQ(text("String(document.querySelector('meta[name=\"color-scheme\"]'))"), "null");
}

TEST_F(BridgeScriptInPage, ASecondRunInTheSameDocumentInstallsNothing) {
    install();
    loadPage("/bridge.html");
    ASSERT_TRUE(waitForTitle("Bridge fixture"));
    run(KavoWebBridgeScript::documentStartScript(false, false, secret));
    // A second install would report the title again at once and post the badge twice.
    run("navigator.setAppBadge(2); document.title = 'marker';");
    ASSERT_TRUE(waitForTitle("marker"));
    // The two are the first title and the marker.
    EXPECT_EQ(accepted<KavoBridgeTitleMessage>().size(), 2u);
    EXPECT_EQ(accepted<KavoBridgeAppBadgeMessage>().size(), 1u);
}

TEST_F(BridgeScriptInPage, CustomCssIsCarriedVerbatimIntoOneStyleElement) {
    install();
    loadPage("/bridge.html");
    // The text gathers what could end a script string or a style element too early: both kinds of
    // quotes, backslashes, a closing style tag, and U+2028, which older JavaScript took as a line
    // end inside a string literal.
    const std::string css =
        "body::before { content: \"it's \\\"q\\\" \\\\ </style><script>alert(1)</script>\"; }\n"
        "/* line\xE2\x80\xA8separator */ p { color: red; }";
    // White space around the CSS is trimmed, while everything inside must stay as it is, which the
    // comparison with `css` below checks.
    const auto script = KavoWebBridgeScript::customCSSInjectionScript("  \n" + css + "\n\t ");
    ASSERT_TRUE(script);
    run(*script);
    // The second run must reuse the style element of the first instead of adding another.
    run(*script);
    EXPECT_EQ(text("document.getElementById('__vornKavoCustomCSS').textContent"), css);
    EXPECT_EQ(text("String(document.querySelectorAll('#__vornKavoCustomCSS').length)"), "1");
    EXPECT_EQ(text("getComputedStyle(document.querySelector('p')).color"), "rgb(255, 0, 0)");
}

TEST_F(BridgeScriptInPage, MessagesFromAnEmbeddedFrameAreDropped) {
    install();
    // A second server listens on another port, which makes its page a different origin from the
    // page that embeds it.
    FixtureServer thirdParty;
    loadPage("/framed.html?frame=" + thirdParty.url("/forger.html"));
    // The handler is reachable from the frame: both forged posts reach the host and are read.
    ASSERT_TRUE(iterateMainContextUntil([&] {
        // Adding the comparison result counts the matching messages, as true adds 1.
        std::size_t forged = 0;
        for (const auto& m : host.messages()) forged += m.json.find("Forged") != std::string::npos;
        return forged == 2;
    }));
    // The embedding page's own title is still accepted, so the check below does not pass merely
    // because every message is refused.
    ASSERT_TRUE(waitForTitle("Framed"));
    EXPECT_TRUE(accepted<KavoBridgeNotificationMessage>().empty());
    // The page itself cannot read the secret from anything the script left behind.
    EXPECT_EQ(text("JSON.stringify(Object.keys(window).filter(function (k) { return /vorn/i.test(k); }).sort())"),
              "[\"__vornKavoInstalled\",\"__vornKavoMuted\",\"__vornKavoSetMuted\"]");
}

}  // namespace
}  // namespace vorn::test
