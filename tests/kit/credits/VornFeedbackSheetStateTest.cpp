/*
 * Takes the state behind the feedback sheet through pasting, adding files, sending and starting
 * over, and checks what it would show after each step. Pasted images and chosen files are in the
 * state when the call returns, so those tests read it at once. A sent note is handled by a worker
 * and its outcome arrives through the main loop, so the tests run that loop until isSubmitting
 * drops. A callback stands in for the clipboard, and a loopback server for the feedback site.
 */
#include "kit/Cloud/VornFeedbackSheetState.hpp"

#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/System/CurlSupport.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/ScopedWorkerBound.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using State = VornFeedbackSheetState::State;

namespace {

constexpr auto limit = VornFeedbackService::maxScreenshotBytes;

class VornFeedbackSheetStateTest : public ::testing::Test {
protected:
    // The error texts follow the interface language, which another test may have changed.
    void SetUp() override {
        VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en));
        ASSERT_TRUE(CurlSupport::ensureGlobalInit());
    }

    static VornFeedbackScreenshot image(std::size_t bytes) {
        return {VornUUID::random(), "clipboard-1.png", "image/png", std::string(bytes, 'p')};
    }
    // A clipboard that holds `content`, counting how often it is read.
    VornFeedbackSheetState::ClipboardReader clipboard(std::optional<VornFeedbackScreenshot> content) {
        // Delivers before returning, so a test can check the state right after pasting. The reader
        // holds its own copy of the image but counts through the fixture, which must outlive it.
        return [this, content](VornFeedbackSheetState::ClipboardImage deliver) {
            ++clipboardReads_;
            deliver(content);
        };
    }
    std::filesystem::path file(const std::string& name, std::size_t bytes) {
        const auto path = temp_ / name;
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'f');
        return path;
    }
    const State& state() const { return sheet_->state().get(); }

    test::TemporaryDirectory temp_;
    test::ScopedEnvironment baseVariable_{"QUILLMERE_FEEDBACK_BASE_URL", std::nullopt};
    void answerWith(test::RecordingHttpServer::Response response) {
        // The server's handler reads answer_ under the same lock. A new answer stays in force for
        // later requests until it is replaced.
        std::lock_guard lock(mutex_);
        answer_ = std::move(response);
    }

    std::mutex mutex_;
    // Has no attachments_count, so the count in a receipt has to come from the images sent.
    test::RecordingHttpServer::Response answer_{201, R"({"reference_code":"FB-7"})"};
    // Declared after the mutex and the answer its handler uses, and before sheet_, which needs its
    // port.
    test::RecordingHttpServer site_{[this](const auto&) {
        std::lock_guard lock(mutex_);
        return answer_;
    }};
    int clipboardReads_ = 0;
    std::shared_ptr<VornFeedbackSheetState> sheet_ = VornFeedbackSheetState::create(
        {"VornKavo", {"2.4.1", "241"}, VornLanguage::en, "http://127.0.0.1:" + std::to_string(site_.port())});
};

}  // namespace

TEST_F(VornFeedbackSheetStateTest, ANewNoteIsAboutAFeature) {
    EXPECT_EQ(state().form.kind, VornFeedbackKind::feature);
    // Equality with a default State also rules out a hint, an error or a receipt left by creation.
    EXPECT_EQ(state(), State{});
}

TEST_F(VornFeedbackSheetStateTest, PastingTakesAnImageWhileThereIsRoomAndSaysWhyNot) {
    sheet_->pasteFromClipboard(clipboard(std::nullopt));
    EXPECT_EQ(state().statusHint,
              "No image found on the clipboard right now. Take a screenshot first, then click Paste.");
    EXPECT_FALSE(state().errorMessage);

    // One byte over the limit sets the error but leaves the hint of the previous paste in place.
    sheet_->pasteFromClipboard(clipboard(image(limit + 1)));
    EXPECT_EQ(state().errorMessage, "Each screenshot must be smaller than 5 MB.");
    EXPECT_EQ(state().statusHint,
              "No image found on the clipboard right now. Take a screenshot first, then click Paste.");

    // The first image is exactly at the limit and is accepted, and the four small ones fill the
    // sheet. A successful paste clears the earlier size error.
    for (int i = 0; i < 5; ++i) sheet_->pasteFromClipboard(clipboard(image(i == 0 ? limit : 10)));
    EXPECT_EQ(state().form.screenshots.size(), 5u);
    EXPECT_FALSE(state().errorMessage);
    EXPECT_EQ(state().statusHint, "Screenshot pasted from clipboard.");
    // The same image taken twice is two attachments.
    EXPECT_NE(state().form.screenshots[1].id, state().form.screenshots[2].id);

    const auto reads = clipboardReads_;
    sheet_->pasteFromClipboard(clipboard(image(10)));
    EXPECT_EQ(clipboardReads_, reads);  // full: the clipboard is not read
    EXPECT_EQ(state().errorMessage, "You can attach up to 5 screenshots.");

    // Removing keeps the hint and the error.
    sheet_->removeScreenshot(state().form.screenshots[0].id);
    EXPECT_EQ(state().form.screenshots.size(), 4u);
    EXPECT_EQ(state().statusHint, "Screenshot pasted from clipboard.");
    EXPECT_TRUE(state().errorMessage);
}

TEST_F(VornFeedbackSheetStateTest, ChosenFilesAreTakenInOrderUntilTheSheetIsFull) {
    // Three of the six are taken: the empty and the missing file are left out, and huge.webp is
    // over the limit. The capital JPG extension is still recognised, and a file with no extension
    // is treated as PNG.
    sheet_->addImageFiles({file("Holiday.JPG", 20), file("empty.png", 0), temp_ / "missing.png",
                           file("huge.webp", limit + 1), file("anim.gif", 5), file("plain", 5)});
    ASSERT_EQ(state().form.screenshots.size(), 3u);
    EXPECT_EQ(state().form.screenshots[0].filename, "Holiday.JPG");
    EXPECT_EQ(state().form.screenshots[0].mimeType, "image/jpeg");
    EXPECT_EQ(state().form.screenshots[1].mimeType, "image/gif");
    EXPECT_EQ(state().form.screenshots[2].mimeType, "image/png");
    EXPECT_EQ(state().errorMessage, "Each screenshot must be smaller than 5 MB.");  // later files still came in

    // Three images are already held, so a.png and b.png take the last two places and c.png meets
    // the limit, whose error replaces the one about size.
    sheet_->addImageFiles({file("a.png", 1), file("b.png", 1), file("c.png", 1)});
    EXPECT_EQ(state().form.screenshots.size(), 5u);
    EXPECT_EQ(state().form.screenshots[4].filename, "b.png");
    EXPECT_EQ(state().errorMessage, "You can attach up to 5 screenshots.");
}

TEST_F(VornFeedbackSheetStateTest, SendingShowsTheReceiptAndStartingOverKeepsTheSender) {
    sheet_->selectKind(VornFeedbackKind::bug);
    sheet_->setEmail("ada@example.com");
    sheet_->setSenderName("Ada");
    sheet_->setSubject("Crash");
    sheet_->setMessage("It crashes when I open it.");
    sheet_->pasteFromClipboard(clipboard(image(10)));
    sheet_->submit();
    // The flag is raised before submit() returns. The outcome is collected through the main loop,
    // which first runs in the wait below, so the edit in between happens while the note is still
    // being sent.
    EXPECT_TRUE(state().isSubmitting);
    sheet_->setMessage("Edited while sending");  // does not reach the request
    ASSERT_TRUE(test::iterateMainContextUntil([this] { return !state().isSubmitting; }));
    ASSERT_TRUE(state().receipt);
    EXPECT_EQ(state().receipt->referenceCode, "FB-7");
    EXPECT_EQ(state().receipt->attachmentsCount, 1);
    EXPECT_NE(site_.requests().at(0).body.find("It crashes when I open it."), std::string::npos);
    // Success alone does not empty the form; that is left to startOver().
    EXPECT_EQ(state().form.subject, "Crash");

    // Drops the receipt and what belongs to the one note: subject, message and images. The kind,
    // the sender's details and the last hint remain.
    sheet_->startOver();
    EXPECT_FALSE(state().receipt);
    EXPECT_EQ(state().form.subject, "");
    EXPECT_EQ(state().form.message, "");
    EXPECT_TRUE(state().form.screenshots.empty());
    EXPECT_EQ(state().form.kind, VornFeedbackKind::bug);
    EXPECT_EQ(state().form.email, "ada@example.com");
    EXPECT_EQ(state().form.senderName, "Ada");
    EXPECT_EQ(state().statusHint, "Screenshot pasted from clipboard.");
}

TEST_F(VornFeedbackSheetStateTest, ARefusedNoteKeepsEveryFieldAndShowsWhy) {
    sheet_->setEmail("not-an-address");
    sheet_->setMessage("It crashes when I open it.");
    sheet_->submit();
    // A note refused by the local checks is waited for in the same way as one that was sent; the
    // empty request list below shows that it never reached the site.
    ASSERT_TRUE(test::iterateMainContextUntil([this] { return !state().isSubmitting; }));
    EXPECT_EQ(state().errorMessage, "Please enter a valid email address.");
    EXPECT_EQ(state().form.email, "not-an-address");
    EXPECT_TRUE(site_.requests().empty());

    // Has to be in place before the second submit. The site's message is then shown as it came,
    // without the status code.
    answerWith({422, R"({"message":"Slow down"})"});
    sheet_->setEmail("ada@example.com");
    sheet_->submit();
    EXPECT_FALSE(state().errorMessage);  // cleared as the note goes out
    ASSERT_TRUE(test::iterateMainContextUntil([this] { return !state().isSubmitting; }));
    EXPECT_EQ(state().errorMessage, "Slow down");
    EXPECT_FALSE(state().receipt);
}

TEST_F(VornFeedbackSheetStateTest, ANoteNoWorkerCanSendKeepsEveryFieldAndShowsWhy) {
    sheet_->setEmail("ada@example.com");
    sheet_->setMessage("It crashes when I open it.");
    {
        // Lasts only for this block, so the shortage of threads covers the submit and nothing
        // after it.
        const test::NoThreadToGive noThread;
        sheet_->submit();
    }
    // Checked without running the main loop: when no worker can start, submit() itself lowers the
    // flag and sets the error before returning.
    EXPECT_FALSE(state().isSubmitting);
    EXPECT_EQ(state().errorMessage, "The system could not start this task. Close some programs and try again.");
    EXPECT_EQ(state().form.message, "It crashes when I open it.");
    EXPECT_TRUE(site_.requests().empty());
}
