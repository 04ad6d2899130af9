/*
 * Sends feedback notes over real HTTP to a loopback server and pins the form that goes out, the
 * receipt or error that comes back, and the links to the web form. Tests on the fixture start from
 * one valid note, alter part of it, submit it, then compare the result with the requests the fake
 * site recorded. An answer has to be staged before the submit that is meant to receive it. The
 * remaining tests call static helpers directly and need no server.
 */
#include "kit/Cloud/VornFeedbackService.hpp"

#include "kit/System/CurlSupport.hpp"
#include "kit/System/VornURLQuery.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using Kind = VornFeedbackError::Kind;

namespace {

// The maker's feedback endpoint on 127.0.0.1: answers what the test staged, else 201 with a
// reference.
class FakeFeedbackSite {
public:
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }
    void stage(test::RecordingHttpServer::Response response) {
        // submit() blocks the test thread until the answer arrives, so answer() runs on another
        // thread; both sides take this lock before touching the queue.
        std::lock_guard lock(mutex_);
        staged_.push_back(std::move(response));
    }
    std::vector<test::RecordingHttpServer::Request> requests() const { return server_.requests(); }
    // The form's parts by name, as the request carried them.
    std::map<std::string, std::string> lastFields() const {
        // At least one request must have been recorded, because back() on an empty vector is
        // undefined.
        const auto request = requests().back();
        const auto contentType = request.headers.at("content-type");
        // Skips the nine characters of "boundary=". Delimiters in the body carry two dashes more
        // than the header value, so a header boundary of B is searched for as --B.
        const auto boundary = "--" + contentType.substr(contentType.find("boundary=") + 9);
        std::map<std::string, std::string> fields;
        std::size_t at = 0;
        // The closing delimiter is followed by two dashes, not a line break, so it doesn't match
        // and the loop ends after the last part.
        while ((at = request.body.find(boundary + "\r\n", at)) != std::string::npos) {
            at += boundary.size() + 2;
            // A file part also contains filename="…", but its field name stands earlier in the
            // header, so the first match is the right one.
            const auto nameStart = request.body.find("name=\"", at) + 6;
            const auto name = request.body.substr(nameStart, request.body.find('"', nameStart) - nameStart);
            const auto valueStart = request.body.find("\r\n\r\n", at) + 4;
            // Looks for the line break together with the next delimiter, so line breaks inside a
            // value stay part of it.
            const auto valueEnd = request.body.find("\r\n" + boundary, valueStart);
            // A repeated name overwrites the earlier entry: of several screenshots[] parts, the
            // last one remains.
            fields[name] = request.body.substr(valueStart, valueEnd - valueStart);
        }
        return fields;
    }

private:
    test::RecordingHttpServer::Response answer() {
        std::lock_guard lock(mutex_);
        // The count is a fixed 1, however many images the request held.
        if (staged_.empty()) return {201, R"({"reference_code":"FB-42","attachments_count":1,"message":"Got it"})"};
        auto response = std::move(staged_.front());
        staged_.pop_front();
        return response;
    }

    // The server's handler uses the mutex and the queue, so server_ is declared last: it is built
    // after them and destroyed before them.
    std::mutex mutex_;
    std::deque<test::RecordingHttpServer::Response> staged_;
    test::RecordingHttpServer server_{[this](const auto&) { return answer(); }};
};

class VornFeedbackServiceTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no transfer is tried without an
    // initialised curl.
    void SetUp() override { ASSERT_TRUE(CurlSupport::ensureGlobalInit()); }

    // A note that passes the checks, yet has spaces around its address and base URL and a slash at
    // the end of the latter. Successful submits therefore also prove that these are cleaned up
    // before use.
    VornFeedbackService::Note note() const {
        VornFeedbackService::Note n;
        n.appName = "VornKavo";
        n.version = {"2.4.1", "241"};
        n.form.email = "  ada@example.com ";
        n.form.subject = "Crash on start";
        n.form.message = "It crashes when I open it.";
        n.baseURL = " " + site_.baseURL() + "/ ";
        return n;
    }
    // The content is filler and not a real PNG; the tests depend on its length, name and declared
    // type.
    static VornFeedbackScreenshot shot(std::size_t bytes, std::string name = "shot.png") {
        return {VornUUID::random(), std::move(name), "image/png", std::string(bytes, 'x')};
    }

    test::TemporaryDirectory temp_;
    // Built from temp_, which must therefore be declared first. It points the configuration
    // directory into the temporary one.
    test::ScopedEnvironment config_{"XDG_CONFIG_HOME", (temp_ / "config").string()};
    test::ScopedEnvironment baseVariable_{"QUILLMERE_FEEDBACK_BASE_URL", std::nullopt};
    FakeFeedbackSite site_;
};

}  // namespace

TEST_F(VornFeedbackServiceTest, ANoteIsCheckedInOrderAndNothingIsSentWhenACheckFails) {
    const auto fiveMiB = VornFeedbackService::maxScreenshotBytes;
    struct Case {
        const char* name;
        std::function<void(VornFeedbackService::Note&)> edit;
        std::optional<VornFeedbackError> error;
    } cases[] = {
        {"four characters", [](auto& n) { n.form.email = "a@b."; }, VornFeedbackError::of(Kind::invalidEmail)},
        {"no full stop", [](auto& n) { n.form.email = "ada@example"; }, VornFeedbackError::of(Kind::invalidEmail)},
        {"empty address before a short message",
         [](auto& n) {
             // Address and message are both bad here; expecting invalidEmail fixes the address as
             // the earlier check.
             n.form.email = "";
             n.form.message = "short";
         },
         VornFeedbackError::of(Kind::invalidEmail)},
        {"five characters", [](auto& n) { n.form.email = " a@b.c "; }, std::nullopt},
        {"nine characters", [](auto& n) { n.form.message = "  123456789  "; },
         VornFeedbackError::of(Kind::messageTooShort)},
        {"ten characters", [](auto& n) { n.form.message = "1234567890"; }, std::nullopt},
        {"six screenshots", [](auto& n) { n.form.screenshots.assign(6, shot(10)); },
         VornFeedbackError::tooManyScreenshots(5)},
        {"the third one byte over",
         [&](auto& n) {
             // Five images are allowed, so the count check passes and the size check has to look
             // beyond the first image to find the bad one. The error carries the limit in
             // megabytes, not bytes.
             n.form.screenshots = {shot(10), shot(10), shot(fiveMiB + 1), shot(10), shot(10)};
         },
         VornFeedbackError::screenshotTooLarge(5)},
        {"exactly five MiB", [&](auto& n) { n.form.screenshots = {shot(fiveMiB)}; }, std::nullopt},
        {"no endpoint", [](auto& n) { n.baseURL = "not a site"; }, VornFeedbackError::of(Kind::invalidEndpoint)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh note for each case keeps one edit from leaking into the next.
        auto n = note();
        c.edit(n);
        // The site lives through the whole loop and its record grows, so each case compares
        // against the count taken just before its own submit.
        const auto sentBefore = site_.requests().size();
        const auto result = VornFeedbackService::submit(n);
        if (c.error) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), *c.error);
            EXPECT_EQ(site_.requests().size(), sentBefore);
        } else {
            // The streamed text is evaluated only if the check fails, so error() is not called on
            // a successful result.
            EXPECT_TRUE(result) << result.error().localizedDescription(VornLanguage::en);
            EXPECT_EQ(site_.requests().size(), sentBefore + 1);
        }
    }
}

TEST_F(VornFeedbackServiceTest, TheFormCarriesTheNoteItsAppAndItsMachine) {
    auto n = note();
    // Two characters remain after trimming, too few to be kept: the subject expected below is
    // built from the app name and the kind, in the note's language.
    n.form.subject = " ab ";
    n.appName = "My App";
    n.form.kind = VornFeedbackKind::bug;
    n.language = VornLanguage::tr;
    // The quote would end the quoted filename early and the line break would start a new header
    // line. Both are dropped, which leaves abc.png.
    n.form.screenshots = {shot(3, "a\"b\r\nc.png")};
    const auto receipt = VornFeedbackService::submit(n);
    ASSERT_TRUE(receipt) << receipt.error().localizedDescription(VornLanguage::en);
    EXPECT_EQ(*receipt, (VornFeedbackReceipt{"FB-42", 1, "Got it"}));

    const auto request = site_.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/v1/feedback");
    // rfind with position 0 tests for a prefix; the rest of the boundary is left open.
    EXPECT_EQ(request.headers.at("content-type").rfind("multipart/form-data; boundary=VornFeedback-", 0), 0u);
    EXPECT_EQ(request.headers.at("accept"), "application/json");
    EXPECT_EQ(request.headers.at("user-agent"), "Quillmere/My App VornKit");
    EXPECT_NE(request.body.find("filename=\"abc.png\"\r\nContent-Type: image/png\r\n\r\nxxx\r\n"), std::string::npos);

    const auto fields = site_.lastFields();
    EXPECT_EQ(fields.at("type"), "bug");
    EXPECT_EQ(fields.at("program_slug"), "myapp");
    EXPECT_EQ(fields.at("program_name"), "My App");
    EXPECT_EQ(fields.at("email"), "ada@example.com");
    EXPECT_EQ(fields.count("sender_name"), 0u);  // empty, so left out
    EXPECT_EQ(fields.at("subject"), "My App — Hata Bildirimi");
    EXPECT_EQ(fields.at("message"), "It crashes when I open it.");
    EXPECT_EQ(fields.at("app_version"), "2.4.1");
    // Compared with the function's own result, since the text depends on the machine running the
    // test.
    EXPECT_EQ(fields.at("os_info"), VornFeedbackService::currentOSDescription());
    EXPECT_EQ(fields.at("locale"), "tr");
    EXPECT_EQ(fields.at("source"), "desktop_app");

    n.form.kind = VornFeedbackKind::newApp;
    ASSERT_TRUE(VornFeedbackService::submit(n));
    EXPECT_EQ(site_.lastFields().at("type"), "new_app");
    // The app name is still "My App", but a note about a new program uses the fixed slug instead
    // of one made from the name.
    EXPECT_EQ(site_.lastFields().at("program_slug"), "new_app");
}

TEST_F(VornFeedbackServiceTest, TheSitesAnswerBecomesAReceiptOrAnError) {
    // Each case sets either a receipt or an error. An empty 201 body still counts as success, with
    // a stock reference, the number of images sent and thanks in the note's language. A count
    // given as the string "2" is ignored in favour of that number, while an empty message is kept
    // on success. On failure, an empty or unreadable message gives way to the status, as in "HTTP
    // 500".
    struct Case {
        test::RecordingHttpServer::Response answer;
        std::optional<VornFeedbackReceipt> receipt;
        std::optional<VornFeedbackError> error;
    } cases[] = {
        {{201, ""}, VornFeedbackReceipt{"VORN-FB-OK", 1, "Teşekkürler! Geri bildiriminiz bize ulaştı."}, {}},
        {{200, R"({"message":"","attachments_count":"2"})"}, VornFeedbackReceipt{"VORN-FB-OK", 1, ""}, {}},
        {{500, R"({"message":""})"}, {}, VornFeedbackError::serverRejected("HTTP 500")},
        {{500, "oops"}, {}, VornFeedbackError::serverRejected("HTTP 500")},
        {{422, R"({"message":"Too many notes today"})"}, {}, VornFeedbackError::serverRejected("Too many notes today")},
    };
    auto n = note();
    n.language = VornLanguage::tr;
    // This single image is where the fallback count of 1 in the receipts comes from.
    n.form.screenshots = {shot(4)};
    for (const auto& c : cases) {
        site_.stage(c.answer);
        const auto result = VornFeedbackService::submit(n);
        if (c.receipt) {
            ASSERT_TRUE(result) << c.answer.body;
            EXPECT_EQ(*result, *c.receipt);
        } else {
            ASSERT_FALSE(result) << c.answer.body;
            EXPECT_EQ(result.error(), *c.error);
        }
    }

    // Nothing listens on this port, so the failure comes from the connection and not from an
    // answer.
    n.baseURL = "http://127.0.0.1:" + std::to_string(test::RecordingHttpServer::unusedPort());
    const auto unreachable = VornFeedbackService::submit(n);
    ASSERT_FALSE(unreachable);
    EXPECT_EQ(unreachable.error().kind, Kind::networkFailure);
    EXPECT_EQ(unreachable.error().localizedDescription(VornLanguage::en).rfind("Could not reach quillmere.com (", 0),
              0u);
}

TEST_F(VornFeedbackServiceTest, TheWebFormIsAddressedByLanguageKindAppAndVersion) {
    const VornAppVersion version{"2.4.1", "241"};
    const auto os = VornURLQuery::percentEncoded(VornFeedbackService::currentOSDescription());
    // Turkish has its own path word, while German and English share "feedback". The slash ending
    // the base is not doubled.
    EXPECT_EQ(VornFeedbackService::webFeedbackURL("Vorn Kavo", version, VornFeedbackKind::newApp, VornLanguage::tr,
                                                  "https://site.example/"),
              "https://site.example/tr/geri-bildirim?type=new_app&source=desktop_app&os=" + os +
                  "&app=vornkavo&version=2.4.1");
    // "?!" leaves an empty slug and the version is empty, so both parameters are left out; the
    // build number "1" does not stand in for the version.
    EXPECT_EQ(VornFeedbackService::webFeedbackURL("?!", {"", "1"}, VornFeedbackKind::bug, VornLanguage::de,
                                                  "https://site.example"),
              "https://site.example/de/feedback?type=bug&source=desktop_app&os=" + os);
    // A blank base falls back to the public site, whereas the unusable one in the next check
    // yields no link at all.
    EXPECT_EQ(VornFeedbackService::webFeedbackURL("X", version, VornFeedbackKind::bug, VornLanguage::en, "  "),
              "https://quillmere.com/en/feedback?type=bug&source=desktop_app&os=" + os + "&app=x&version=2.4.1");
    EXPECT_EQ(VornFeedbackService::webFeedbackURL("X", version, VornFeedbackKind::bug, VornLanguage::en, "nowhere"),
              std::nullopt);
}

TEST(VornFeedbackServiceNames, SlugsKeepLettersMarksAndDigitsOfAnyScript) {
    EXPECT_EQ(VornFeedbackService::normalizedAppSlug("My App"), "myapp");
    // Lowercasing has to cover letters beyond ASCII, as Ş becomes ş. Spaces and punctuation go, so
    // "2.0!" ends as "20".
    EXPECT_EQ(VornFeedbackService::normalizedAppSlug("Şık Uygulama 2.0!"), "şıkuygulama20");
    EXPECT_EQ(VornFeedbackService::normalizedAppSlug("?!—"), "");
    EXPECT_EQ(VornFeedbackService::currentOSDescription().rfind("Linux ", 0), 0u);
}

TEST(VornFeedbackServiceBody, TheMultipartBodyHasEveryFieldWithAValueThenTheImages) {
    // The empty sender_name must produce no part. The image bytes are given with an explicit
    // length because the leading zero byte would otherwise end the string at once.
    const auto body = VornFeedbackService::buildMultipartBody(
        "B", {{"type", "bug"}, {"sender_name", ""}, {"message", "hi"}},
        {{VornUUID::random(), "x.gif", "image/gif", std::string("\x00\x01", 2)}});
    EXPECT_EQ(body, std::string("--B\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nbug\r\n"
                                "--B\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\nhi\r\n"
                                "--B\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"x.gif\"\r\n"
                                "Content-Type: image/gif\r\n\r\n") +
                        std::string("\x00\x01", 2) + "\r\n--B--\r\n");
}

TEST(VornFeedbackErrorTexts, EachErrorSpeaksBothLanguages) {
    // A server's own text is shown unchanged in both languages; the other errors are translated,
    // with their number or detail filled in.
    struct Case {
        VornFeedbackError error;
        const char* english;
        const char* turkish;
    } cases[] = {
        {VornFeedbackError::tooManyScreenshots(5), "You can attach up to 5 screenshots.",
         "En fazla 5 ekran görüntüsü ekleyebilirsiniz."},
        {VornFeedbackError::screenshotTooLarge(5), "Each screenshot must be smaller than 5 MB.",
         "Her ekran görüntüsü en fazla 5 MB olabilir."},
        {VornFeedbackError::serverRejected("HTTP 500"), "HTTP 500", "HTTP 500"},
        {VornFeedbackError::networkFailure("timed out"),
         "Could not reach quillmere.com (timed out). You can open the feedback page in your browser instead.",
         "quillmere.com adresine ulaşılamadı (timed out). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz."},
        {VornFeedbackError::of(Kind::invalidEmail), "Please enter a valid email address.",
         "Lütfen geçerli bir e-posta adresi girin."},
        {VornFeedbackError::of(Kind::messageTooShort), "Please write a bit more detail (at least 10 characters).",
         "Lütfen en az 10 karakterlik kısa bir açıklama yazın."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.localizedDescription(VornLanguage::en), c.english);
        EXPECT_EQ(c.error.localizedDescription(VornLanguage::tr), c.turkish);
    }
    EXPECT_EQ(VornFeedbackKind(VornFeedbackKind::newApp).title(VornLanguage::tr), "Yeni Program Fikri");
    // The raw value is the spelling sent as the form's type; the enumerator's C++ name is refused.
    EXPECT_EQ(VornFeedbackKind::fromRawValue("new_app"), VornFeedbackKind::newApp);
    EXPECT_EQ(VornFeedbackKind::fromRawValue("newApp"), std::nullopt);
}
