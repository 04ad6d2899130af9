/*
 * Runs scripts in the pages of pooled web views and takes pictures of them, checking what comes
 * back. A test creates a service, usually wakes it so that a view is resident, and starts a call
 * whose completion arrives later, so results are awaited by polling with `eventually`. An answer
 * holds either a value or a pool error. Beyond plain results, the tests pin down the failures: a
 * sleeping service, a script that outlasts its time-out, and a view or pool that goes away while a
 * call is still open.
 */
#include <glib-object.h>
#include <sys/stat.h>

#include <fstream>

#include "app/Web/KavoCaptureFolder.hpp"
#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

using ScriptAnswer = tl::expected<std::string, KavoWebViewPoolError>;
using ScreenshotAnswer = tl::expected<KavoScreenshotCapture, KavoWebViewPoolError>;

class KavoWebViewPoolScriptingTest : public PoolFixture {
protected:
    KavoWebViewPoolScriptingTest() {
        server.addPage("/page.html", "<!doctype html><title>Page</title><body style='background:#0a0'><h1>Hi</h1>");
    }

    // An empty `world` runs the script among the page's own globals; a named one gets globals of
    // its own.
    ScriptAnswer run(const VornUUID& id, const std::string& script, double timeout = 60,
                     const std::string& world = "") {
        std::optional<ScriptAnswer> answer;
        int calls = 0;
        pool->evaluateJavaScriptString(script, id, world, timeout, [&](ScriptAnswer a) {
            ++calls;
            answer = std::move(a);
        });
        EXPECT_FALSE(answer.has_value()) << "the completion never runs inside the call";
        EXPECT_TRUE(eventually([&] { return answer.has_value(); }));
        // A second completion would silently overwrite `answer`, so the calls are counted
        // separately.
        EXPECT_EQ(calls, 1);
        // If no answer came, the checks above have already failed; a default error lets the caller
        // go on without reading an empty optional.
        return answer.value_or(tl::unexpected(KavoWebViewPoolError{}));
    }

    ScreenshotAnswer capture(const VornUUID& id, double maxWidth) {
        std::optional<ScreenshotAnswer> answer;
        pool->captureScreenshot(id, maxWidth, captures(), 60, [&](ScreenshotAnswer a) { answer = std::move(a); });
        EXPECT_TRUE(eventually([&] { return answer.has_value(); }));
        return answer.value_or(tl::unexpected(KavoWebViewPoolError{}));
    }

    // The folder is passed to every screenshot call here, and its absence afterwards shows that
    // nothing was written.
    std::filesystem::path captures() const { return root / "store" / "captures"; }
};

TEST_F(KavoWebViewPoolScriptingTest, ScriptsAnswerAsText) {
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    struct Case {
        const char* script;
        const char* text;
    };
    // `void 0` and `null` both become empty text, a number its decimal form, and an object its
    // JSON.
    for (const auto& c : {Case{"'plain text'", "plain text"}, Case{"6 * 7", "42"}, Case{"void 0", ""}, Case{"null", ""},
                          Case{"({a: 1})", "{\"a\":1}"}, Case{"document.title", "Page"},
                          // Text cut inside a surrogate pair keeps what follows the broken half.
                          Case{"'ok\\uD83Dmore'",
                               "ok\xEF\xBF\xBD"
                               "more"},
                          Case{"'é😀'", "é😀"}}) {
        auto answer = run(s.id, c.script);
        ASSERT_TRUE(answer) << c.script << ": " << answer.error().message;
        EXPECT_EQ(*answer, c.text) << c.script;
    }
    auto thrown = run(s.id, "throw new Error('boom')");
    ASSERT_FALSE(thrown);
    // An exception thrown by the script carries another domain than the pool's own errors, so a
    // caller can tell a faulty script from a pool that could not run it.
    EXPECT_NE(thrown.error().domain, KavoWebViewPoolError::poolDomain);
    EXPECT_NE(thrown.error().message.find("boom"), std::string::npos);
}

TEST_F(KavoWebViewPoolScriptingTest, AnIsolatedWorldSharesTheDocumentButNotThePagesScripts) {
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    ASSERT_TRUE(run(s.id, "window.planted = 'page'; document.body.dataset.mark = 'seen'; 1"));
    // The `data-mark` attribute belongs to the shared document, while `planted` is a property of
    // the page world's `window`; hence "undefined" beside "seen".
    auto isolated = run(s.id, "typeof window.planted + ' ' + document.body.dataset.mark", 60, "agent-tests");
    ASSERT_TRUE(isolated) << isolated.error().message;
    EXPECT_EQ(*isolated, "undefined seen");
    // State kept in the world lasts between calls and stays out of the page's reach.
    ASSERT_TRUE(run(s.id, "window.kept = 7; 1", 60, "agent-tests"));
    EXPECT_EQ(run(s.id, "String(window.kept)", 60, "agent-tests").value_or(""), "7");
    EXPECT_EQ(run(s.id, "typeof window.kept").value_or(""), "undefined");
}

TEST_F(KavoWebViewPoolScriptingTest, ASleepingServiceAnswersNotFound) {
    auto s = service("/page.html");
    // The service was never woken, so there is no view to run in, and the call must report that
    // instead of waking it.
    auto answer = run(s.id, "1");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), KavoWebViewPoolError::notResident());
    EXPECT_EQ(answer.error().code, 404);

    std::optional<ScreenshotAnswer> shot;
    pool->captureScreenshot(s.id, 800, captures(), 20, [&](ScreenshotAnswer a) { shot = std::move(a); });
    ASSERT_TRUE(eventually([&] { return shot.has_value(); }));
    ASSERT_FALSE(*shot);
    EXPECT_EQ(shot->error().code, 404);
    // A refused screenshot must not even create the folder.
    EXPECT_FALSE(std::filesystem::exists(captures()));
}

TEST_F(KavoWebViewPoolScriptingTest, AScriptThatNeverAnswersTimesOut) {
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // The loop never yields, so only the timer can end this call. The 1.5 seconds show up as "1s"
    // in the message below: the fraction is cut off, not rounded to 2.
    auto answer = run(s.id, "for (;;) {}", 1.5);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().code, 504);
    EXPECT_EQ(answer.error().message,
              "Service WebView did not respond within 1s (it may still be loading or waiting for a Linux keyring "
              "prompt).");
}

// The late answer comes five seconds after the time-out, so a main loop held up for a while on a
// busy machine still sees the timer first.
TEST_F(KavoWebViewPoolScriptingTest, AnAnswerThatComesAfterTheTimeOutIsDropped) {
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // A list rather than an optional, so that a second completion would show up as a second entry.
    std::vector<ScriptAnswer> answers;
    pool->evaluateJavaScriptString("const end = Date.now() + 6000; while (Date.now() < end) {} 'late'", s.id, "", 1,
                                   [&](ScriptAnswer a) { answers.push_back(std::move(a)); });
    ASSERT_TRUE(eventually([&] { return !answers.empty(); }));
    ASSERT_FALSE(answers[0]);
    EXPECT_EQ(answers[0].error().code, 504);
    // The page answers in order: once the next script has answered, the late one has come and gone.
    EXPECT_EQ(run(s.id, "'next'").value_or(""), "next");
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(KavoWebViewPoolScriptingTest, CallsThePageCannotFinishAnswerNotResidentOnceAndWriteNothing) {
    struct Case {
        const char* name;
        bool screenshot;
        bool tearDownPool;  // else the service is hibernated
    };
    for (const auto& c :
         {Case{"script, hibernated", false, false}, Case{"script, pool torn down", false, true},
          Case{"screenshot, hibernated", true, false}, Case{"screenshot, pool torn down", true, true}}) {
        SCOPED_TRACE(c.name);
        // A tear-down case leaves `pool` empty, so the third case has to build a new one.
        if (!pool) makePool();
        auto s = service("/page.html");
        ASSERT_NO_FATAL_FAILURE(wake(s));
        // The weak reference has to be taken while the service is resident, because the pool gives
        // no view for a sleeping one. It watches the view without keeping it alive.
        GWeakRef view;
        g_weak_ref_init(&view, pool->existingWebView(s.id));

        std::vector<KavoWebViewPoolError> errors;
        int successes = 0;
        // Generic because script and screenshot answers are different types; both offer the same
        // test for success and the same `error()`.
        auto record = [&](const auto& answer) {
            if (answer)
                ++successes;
            else
                errors.push_back(answer.error());
        };
        // The endless script cannot finish by itself, and the view or pool goes away right after
        // the call starts, before the test polls for an answer.
        if (c.screenshot)
            pool->captureScreenshot(s.id, 800, captures(), 60, record);
        else
            pool->evaluateJavaScriptString("for (;;) {}", s.id, "", 60, record);
        if (c.tearDownPool)
            pool.reset();
        else
            pool->hibernate(s.id);

        ASSERT_TRUE(eventually([&] { return !errors.empty(); }));
        EXPECT_EQ(errors[0], KavoWebViewPoolError::notResident()) << errors[0].message;
        // The view goes once the engine has answered every call it held; nothing more arrives.
        EXPECT_TRUE(eventually([&] {
            // `g_weak_ref_get` returns a strong reference. Without the unref, this poll would
            // itself keep the view alive and never see it go.
            GObject* alive = static_cast<GObject*>(g_weak_ref_get(&view));
            if (alive) g_object_unref(alive);
            return alive == nullptr;
        }));
        g_weak_ref_clear(&view);
        // The counts below mean something only once work queued earlier has run; a duplicate
        // answer still on its way would otherwise be missed.
        ASSERT_TRUE(everyEarlierHopRan());
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(successes, 0);
        EXPECT_FALSE(std::filesystem::exists(captures())) << "no capture is written for an abandoned screenshot";
    }
}

TEST_F(KavoWebViewPoolScriptingTest, AHiddenResidentServiceIsCapturedIntoAPrivateFile) {
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    ASSERT_EQ(pool->existingWebView(s.id) != nullptr, true);

    auto full = capture(s.id, 2048);
    ASSERT_TRUE(full) << full.error().message;
    // The limit of 2048 is wider than the view, so the picture keeps the view's 1120 by 760 and is
    // not enlarged.
    EXPECT_EQ(full->width, 1120);
    EXPECT_EQ(full->height, 760);
    EXPECT_TRUE(KavoCaptureFolder::isCaptureFileName(full->file.filename().string())) << full->file;
    struct stat info {};
    ASSERT_EQ(::stat(full->file.c_str(), &info), 0);
    // The mask drops the file type bits from `st_mode`; what remains must be read and write for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream png(full->file, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with a non-text byte followed by the letters "PNG", so the comparison
    // skips the first one. The zeroed buffer makes a short file fail the check.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    auto narrow = capture(s.id, 800);
    ASSERT_TRUE(narrow) << narrow.error().message;
    EXPECT_EQ(narrow->width, 800);
    // The height follows the width in proportion: 760 * 800 / 1120 is 542.86, rounded to 543.
    EXPECT_EQ(narrow->height, 543);
}

}  // namespace
}  // namespace vorn::test
