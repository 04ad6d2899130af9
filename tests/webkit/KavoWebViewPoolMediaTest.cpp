/*
 * Drives a pool's web view through sound playback, camera and microphone requests, WebRTC and
 * spell checking, and checks what a user would hear, be asked or see. A test usually calls
 * showMediaPage for a woken view in a presented window, then runs a script in it. Scripts report
 * back by setting the document title to "outcome:" and a result, which the delegate records and
 * waitForOutcome reads, so recorded titles are cleared before the script starts. Spelling marks
 * have no such report and are counted as red pixels in screenshots. The last test needs no view
 * and checks only how locale names become dictionary names.
 */
#include <adwaita.h>
#include <gdk/gdk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Web/KavoSpellCheckingLanguages.hpp"
#include "kit/Localization/ToolkitMessageLanguage.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/HostLanguage.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/webkit/TestCaptureDevices.hpp"
#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

// A short mono 16-bit PCM tone, as a WAV file.
std::string toneWav(double seconds) {
    // At this rate 0.4 seconds gives 3200 samples, so 6400 bytes of sound after a 44-byte header.
    constexpr int rate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string wav;
    // WAV numbers are little-endian, so the lowest byte goes first: put(8000, 4) appends 40 1F 00
    // 00 in hexadecimal.
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    wav += "RIFF";
    // The RIFF size counts what follows this field: 36 more header bytes and two bytes a sample,
    // 6436 for 0.4 seconds.
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    // The format chunk in order: its length of 16, PCM, one channel, the sample rate, bytes a
    // second, bytes a sample frame, bits a sample.
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    // A 440 Hz sine at about a quarter of full scale. Going through int16_t first keeps the two's
    // complement bits of negative samples.
    for (std::uint32_t i = 0; i < samples; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))), 2);
    return wav;
}

// Owns the window the page is placed in. The pool reaches that window through a callback, so both
// have to be taken down in the order the destructor keeps.
class KavoWebViewPoolMediaTest : public PoolFixture {
protected:
    KavoWebViewPoolMediaTest() {
        server.addPage("/clip.wav", toneWav(0.4), "audio/wav");
        // The fields lie at fixed heights, the checked one from 10 to 70 and the plain one from
        // 110 to 170, and the pixel counts rely on those bands. Black text on white with no
        // border, outline or caret leaves the spelling marks as the only red.
        server.addPage("/media.html",
                       "<!doctype html><title>Media</title><body>"
                       "<textarea id='checked' spellcheck='true'></textarea>"
                       "<textarea id='plain' spellcheck='false'></textarea>"
                       "<style>textarea { position: absolute; left: 10px; width: 500px; height: 60px;"
                       " font: 28px sans-serif; border: none; outline: none; resize: none;"
                       " background: white; color: black; caret-color: transparent; }"
                       "#checked { top: 10px; } #plain { top: 110px; }</style>");
        // Same bands as the media page, but both fields are checked, so a difference between them
        // comes from the words alone.
        server.addPage("/spelling.html",
                       "<!doctype html><title>Spelling</title><body>"
                       "<textarea id='known' spellcheck='true'></textarea>"
                       "<textarea id='unknown' spellcheck='true'></textarea>"
                       "<style>textarea { position: absolute; left: 10px; width: 500px; height: 60px;"
                       " font: 28px sans-serif; border: none; outline: none; resize: none;"
                       " background: white; color: black; caret-color: transparent; }"
                       "#known { top: 10px; } #unknown { top: 110px; }</style>");
    }

    // Finds the first visible message dialog among the application's toplevels, or null. A hidden
    // dialog does not count, so answerAlert can also use it to see that an alert has gone.
    static AdwMessageDialog* openAlert() {
        GListModel* toplevels = gtk_window_get_toplevels();
        for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
            auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
            // The list model hands out a new reference. It is dropped at once because GTK itself
            // keeps a toplevel alive until it is destroyed, so callers get a borrowed pointer.
            g_object_unref(window);
            if (ADW_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(window)) return ADW_MESSAGE_DIALOG(window);
        }
        return nullptr;
    }

    // Searches depth first, the widget itself before its children, and answers null when no button
    // below it carries the label.
    static GtkButton* buttonLabelled(GtkWidget* widget, const std::string& label) {
        if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)) == label) return GTK_BUTTON(widget);
        for (auto* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            if (auto* found = buttonLabelled(child, label)) return found;
        return nullptr;
    }

    // Waits for the page's device alert, gives its heading and clicks its button `label`.
    std::string answerAlert(const std::string& label) {
        // A missing alert or button comes back as text in place of the heading, so the caller's
        // comparison fails with a message that says which step went wrong.
        if (!eventually([] { return openAlert() != nullptr; })) return "no alert";
        auto* alert = openAlert();
        EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(alert)), window) << "it stands over the window";
        EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(alert)));
        // Copied before the click, since the dialog owns the string and goes away once it is
        // answered.
        std::string heading = adw_message_dialog_get_heading(alert);
        auto* button = buttonLabelled(GTK_WIDGET(alert), label);
        if (!button) return "no button " + label;
        gtk_widget_activate(GTK_WIDGET(button));
        // Waiting for the alert to go keeps the next request from finding this one still open.
        EXPECT_TRUE(eventually([] { return openAlert() == nullptr; }));
        return heading;
    }

    // Answers the text after the eight characters of "outcome:", taking the latest matching title
    // of this service. When the wait runs out it answers an empty string, which matches no
    // expected outcome.
    std::string waitForOutcome(const KavoServiceInstance& s) {
        std::string outcome;
        eventually([&] {
            for (const auto& t : delegate.titles)
                if (t.serviceID == s.id && t.title.starts_with("outcome:")) outcome = t.title.substr(8);
            return !outcome.empty();
        });
        return outcome;
    }

    // The pool goes first because it holds a callback that reads the window member. The window is
    // null when a test never showed a page.
    ~KavoWebViewPoolMediaTest() override {
        pool.reset();
        if (window) gtk_window_destroy(window);
    }

    // The page as the user sees it, in a shown window: the engine starts media only there.
    KavoServiceInstance showMediaPage(const std::string& path = "/media.html") {
        // The view has to exist before the test devices can be attached to it, and they are
        // attached before a test's script can ask for a camera or microphone.
        auto s = service(path);
        wake(s);
        auto* view = pool->existingWebView(s.id);
        useTestCaptureDevices(view);
        window = GTK_WINDOW(gtk_window_new());
        // The callback reads the member each time it is called, so it follows the window rather
        // than a copy of the pointer.
        pool->showPageWindowsOver([this] { return window; });
        gtk_window_set_default_size(window, 640, 400);
        placeIn(window, s.id);
        gtk_window_present(window);
        return s;
    }

    // Types each text into its field, in order, as a person would, so that the checker looks at each finished
    // word; then waits until spelling marks show in the band 60 points high from `markedTop`, and answers
    // that picture of the page (nothing when none came).
    std::optional<std::filesystem::path> typeAndWaitForMarks(
        const KavoServiceInstance& s, const std::vector<std::pair<std::string, std::string>>& texts, int markedTop);

    // Null until showMediaPage creates it; destroyed by the fixture's destructor.
    GtkWindow* window = nullptr;
};

// A dictionary of a few German words, where the spell checker looks for the user's own, while the test runs.
class GermanDictionary {
public:
    GermanDictionary() {
        std::filesystem::create_directories(folder_);
        // The encoding has to be declared because the word list holds a letter outside ASCII, the
        // ß of Straße.
        std::ofstream(folder_ / "de_DE.aff") << "SET UTF-8\n";
        // A Hunspell word list opens with its number of entries, so the 3 must change along with
        // the words.
        std::ofstream(folder_ / "de_DE.dic") << "3\nHallo\nWelt\nStraße\n";
    }
    // Removes the two files but leaves the folders, which may hold other dictionaries.
    ~GermanDictionary() {
        std::filesystem::remove(folder_ / "de_DE.aff");
        std::filesystem::remove(folder_ / "de_DE.dic");
    }
    // A copy's destructor would delete the files while the first object still needs them.
    GermanDictionary(const GermanDictionary&) = delete;
    GermanDictionary& operator=(const GermanDictionary&) = delete;

private:
    const std::filesystem::path folder_ = std::filesystem::path(g_get_user_config_dir()) / "enchant" / "hunspell";
};

TEST_F(KavoWebViewPoolMediaTest, AShortAudioClipPlaysToItsEnd) {
    auto s = showMediaPage();
    delegate.titles.clear();
    // Each way the clip can finish gives a different outcome: its end, a media error code, or the
    // name of the error play() was rejected with. The closing 'started' makes the script's value a
    // plain string instead of a promise.
    evaluate(s.id,
             "const clip = new Audio('/clip.wav');"
             "clip.onended = () => { document.title = 'outcome:ended after ' + clip.currentTime.toFixed(1); };"
             "clip.onerror = () => { document.title = 'outcome:error ' + clip.error.code; };"
             "clip.play().catch(e => { document.title = 'outcome:' + e.name; }); 'started'");
    // 3200 samples at 8000 a second last 0.4 seconds, so an earlier stop would show a smaller
    // time.
    EXPECT_EQ(waitForOutcome(s), "ended after 0.4");
}

// Each request is asked in the published language of its moment: a switch reaches the next one.
TEST_F(KavoWebViewPoolMediaTest, EveryCameraOrMicrophoneRequestAsksAndTheAnswerDecides) {
    struct Case {
        const char* constraints;
        bool allow;
        VornLanguage language;
        std::string heading;
        const char* outcome;
    };
    const auto microphone = [](VornLanguage language) {
        return vornText("Allow Microphone Access?", "Mikrofon Erişimine İzin Verilsin mi?", language);
    };
    const auto camera = [](VornLanguage language) {
        return vornText("Allow Camera Access?", "Kamera Erişimine İzin Verilsin mi?", language);
    };
    const auto both = [](VornLanguage language) {
        return vornText("Allow Camera & Microphone Access?", "Kamera ve Mikrofon Erişimine İzin Verilsin mi?",
                        language);
    };
    using L = VornLanguage;
    // The order matters, as all cases run in one view: the second repeats the first's request with
    // the other answer, and the last asks for the microphone right after a refusal. The language
    // also changes along the way, from English to German, Arabic and back.
    const std::vector<Case> cases{
        {"{audio: true}", true, L::en, microphone(L::en), "audio:live"},
        // Allowed a moment ago, and asked again.
        {"{audio: true}", false, L::de, microphone(L::de), "NotAllowedError"},
        {"{video: true}", true, L::de, camera(L::de), "video:live"},
        {"{audio: true, video: true}", true, L::ar, both(L::ar), "audio:live,video:live"},
        {"{audio: true, video: true}", false, L::en, both(L::en), "NotAllowedError"},
        // Denied a moment ago, and asked again.
        {"{audio: true}", true, L::en, microphone(L::en), "audio:live"},
    };
    HostLanguage language;
    auto loans = delegate.loans();
    // Only the language is replaced; the other loans stay as the delegate gives them.
    loans.language = language.published();
    pool->lend(loans);
    auto s = showMediaPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.constraints) + (c.allow ? " allowed" : " denied") + " in " +
                     std::string(c.language.rawValue()));
        language.set(c.language);
        // The engine itself keeps an answer for the rest of a document's life; the application keeps none.
        delegate.navigations.clear();
        // With the recorded navigations cleared, the wait below can only be met by this reload and
        // not by the load of the case before.
        pool->reload(s.id, false);
        ASSERT_TRUE(waitForLoaded(s.id));
        delegate.titles.clear();
        // Track states are read before stop(), which would turn them to "ended". Sorting puts
        // audio before video, whatever order the engine lists them in.
        evaluate(s.id, std::string("navigator.mediaDevices.getUserMedia(") + c.constraints +
                           ").then(stream => {"
                           "  const tracks = stream.getTracks().map(t => t.kind + ':' + t.readyState).sort();"
                           "  stream.getTracks().forEach(t => t.stop());"
                           "  document.title = 'outcome:' + tracks.join(',');"
                           "}, e => { document.title = 'outcome:' + e.name; }); 'asked'");
        // The alert is answered before the outcome is awaited, because the page's promise stays
        // pending until then.
        EXPECT_EQ(
            answerAlert(c.allow ? vornText("Allow", "İzin Ver", c.language) : vornText("Deny", "Reddet", c.language)),
            c.heading);
        EXPECT_EQ(waitForOutcome(s), c.outcome);
    }
}

TEST_F(KavoWebViewPoolMediaTest, TwoLocalPeersConnectOverWebRTC) {
    auto s = showMediaPage();
    EXPECT_TRUE(webkit_settings_get_enable_webrtc(webkit_web_view_get_settings(pool->existingWebView(s.id))));
    // The setting can be on while the engine lacks the feature, so the page itself is asked
    // whether the type exists.
    if (evaluate(s.id, "typeof RTCPeerConnection") == "undefined")
        GTEST_SKIP() << "this WebKitGTK was built without WebRTC";
    delegate.titles.clear();
    // Both peers live in one page and hand each other their candidates directly, with no server
    // between them. The null candidate that ends gathering is skipped. The channel is created
    // before the offer, so that the offer has something to negotiate.
    evaluate(s.id,
             "(async () => {"
             "  const a = new RTCPeerConnection(), b = new RTCPeerConnection();"
             "  a.onicecandidate = e => e.candidate && b.addIceCandidate(e.candidate);"
             "  b.onicecandidate = e => e.candidate && a.addIceCandidate(e.candidate);"
             "  b.ondatachannel = e => { e.channel.onmessage = m => {"
             "    document.title = 'outcome:' + m.data + ' ' + a.connectionState + ' ' + b.connectionState; }; };"
             "  const channel = a.createDataChannel('chat');"
             "  channel.onopen = () => channel.send('hello');"
             "  await a.setLocalDescription(await a.createOffer());"
             "  await b.setRemoteDescription(a.localDescription);"
             "  await b.setLocalDescription(await b.createAnswer());"
             "  await a.setRemoteDescription(b.localDescription);"
             "})().catch(e => { document.title = 'outcome:' + e.name + ' ' + e.message; }); 'started'");
    EXPECT_EQ(waitForOutcome(s), "hello connected connected");
}

// Counts the clearly red pixels (the spelling marks) in a band of the page's screenshot.
int redPixelsIn(const std::filesystem::path& png, int top, int bottom) {
    GError* error = nullptr;
    GdkTexture* texture = gdk_texture_new_from_filename(png.c_str(), &error);
    if (!texture) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        // Minus one is neither above zero nor equal to it, so an unreadable picture passes neither
        // kind of check made on the count.
        return -1;
    }
    const int width = gdk_texture_get_width(texture), height = gdk_texture_get_height(texture);
    // Four bytes a pixel with no padding between rows, matching the stride given to the download
    // and the index used below.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    gdk_texture_download(texture, bytes.data(), static_cast<gsize>(width) * 4);
    g_object_unref(texture);
    int red = 0;
    // The band includes its top row but not its bottom one, and is cut to the picture, so a band
    // wholly outside counts nothing.
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = 0; x < width; ++x) {
            // Cairo's byte order on little-endian machines: blue, green, red, alpha.
            const auto* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            // Red must be strong while green and blue are weak. White, black and the grey edges of
            // letters have near-equal channels and fail: a grey of 170 passes the first test but
            // not the second.
            if (p[2] > 160 && p[1] < 110 && p[0] < 110) ++red;
        }
    return red;
}

std::optional<std::filesystem::path> KavoWebViewPoolMediaTest::typeAndWaitForMarks(
    const KavoServiceInstance& s, const std::vector<std::pair<std::string, std::string>>& texts, int markedTop) {
    std::string script;
    // Each field gets its own braces so that the name field can be declared again. The text lands
    // inside a single-quoted script string, so it must hold no apostrophe or backslash. Focus
    // comes first because insertText acts on the focused element.
    for (const auto& [field, text] : texts)
        script += "{ const field = document.getElementById('" + field +
                  "'); field.focus();"
                  " document.execCommand('insertText', false, '" +
                  text + "'); field.blur(); }";
    evaluate(s.id, script + " 'typed'");
    // Empty means no answer yet, while a held error means the capture failed. It lives outside the
    // lambda so that the picture that showed marks is still there to return.
    std::optional<tl::expected<KavoScreenshotCapture, KavoWebViewPoolError>> shot;
    // The checker answers on its own time; the marks appear in a later frame.
    const bool marked = eventually([&] {
        // Without the reset, the previous round's picture would end the inner wait at once.
        shot.reset();
        pool->captureScreenshot(s.id, 0, root / "shots", 30, [&](auto result) { shot = std::move(result); });
        // A failed capture is not fatal; it only leads to another round until the outer wait runs
        // out.
        if (!eventually([&] { return shot.has_value(); }) || !*shot) return false;
        return redPixelsIn((*shot)->file, markedTop, markedTop + 60) > 0;
    });
    return marked ? std::optional((*shot)->file) : std::nullopt;
}

TEST_F(KavoWebViewPoolMediaTest, SpellCheckingMarksAMisspelledWordInATextArea) {
    auto s = showMediaPage();
    const auto shot = typeAndWaitForMarks(
        s, {{"checked", "Thiss sentense is mispeled "}, {"plain", "Thiss sentense is mispeled "}}, 10);
    // Both fields hold the same misspelled text and are judged in the same picture, so only the
    // spellcheck attribute can explain a difference.
    ASSERT_TRUE(shot) << "no spelling marks in the checked field";
    EXPECT_EQ(redPixelsIn(*shot, 110, 170), 0) << "marks in the field that asked for no spell checking";
}

// A German interface on a desktop that writes German and English: the checker takes a dictionary of each of the
// desktop's languages, not only of the interface's, and marks only what neither knows.
TEST_F(KavoWebViewPoolMediaTest, SpellCheckingFollowsTheDesktopsLanguagesWhateverTheInterfaceSpeaks) {
    const GermanDictionary german;
    // The dictionary and the language list are in place before the page is woken, and both are
    // undone when the test ends.
    const ScopedEnvironment desktop("LANGUAGE", "de:en");
    ToolkitMessageLanguage::use(VornLanguage::de);  // as the interface language's owner does
    auto s = showMediaPage("/spelling.html");
    std::vector<std::string> languages;
    const auto* names =
        webkit_web_context_get_spell_checking_languages(webkit_web_view_get_context(pool->existingWebView(s.id)));
    // The list ends with a null entry, and the pointer itself may be null; either way the loop
    // stops.
    for (; names && *names; ++names) languages.emplace_back(*names);
    EXPECT_EQ(languages, (std::vector<std::string>{"de_DE", "en_US"}));

    // Wellt and wurld are in neither language, so the wait is on the lower band. Once marks show
    // there, the checker has been at work, and the upper band of that picture can be expected to
    // stay empty.
    const auto shot =
        typeAndWaitForMarks(s, {{"known", "Hallo Welt hello world "}, {"unknown", "Hallo Wellt hello wurld "}}, 110);
    ASSERT_TRUE(shot) << "no spelling marks under the words neither language knows";
    EXPECT_EQ(redPixelsIn(*shot, 10, 70), 0) << "marks under German or English words";
}

// A language named without a territory also asks for the dictionary of the territory where it is most written,
// unless one of its territories is named too.
TEST(KavoSpellCheckingLanguagesTest, LocaleNamesBecomeDictionaryNamesInTheirOrder) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> languages;
    };
    // In the first case the codeset is cut from tr_TR.UTF-8, the repeats that leaves are dropped,
    // and C names no language. In the sixth, de_AT keeps de from gaining de_DE although it comes
    // later in the list.
    const std::vector<Case> cases{
        {{"tr_TR.UTF-8", "tr_TR", "tr.UTF-8", "tr", "C"}, {"tr_TR", "tr"}},
        {{"de_DE.UTF-8@euro", "de_DE@euro", "de_DE", "de"}, {"de_DE", "de"}},
        {{"en_GB", "en", "tr_TR.UTF-8", "tr_TR", "tr", "C.UTF-8", "C"}, {"en_GB", "en", "tr_TR", "tr"}},
        {{"C.UTF-8", "C", "POSIX"}, {}},
        {{"de", "en"}, {"de", "de_DE", "en", "en_US"}},
        {{"de", "en", "de_AT"}, {"de", "en", "en_US", "de_AT"}},
        {{"pt", "zh", "sr@latin", "nb"}, {"pt", "pt_BR", "zh", "zh_CN", "sr", "sr_RS", "nb", "nb_NO"}},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoSpellCheckingLanguages::fromLocaleNames(c.names), c.languages);
}

}  // namespace
}  // namespace vorn::test
