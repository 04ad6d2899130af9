/*
 * Drives the feedback sheet as a person would, finding buttons by their visible text and clicking
 * them, and checks both the labels on show and the sheet's state. Submissions go to a local HTTP
 * server in the fixture that gives the same receipt to every request. Sending and choosing files
 * finish on the main loop, so the tests iterate it until the state or the dialog has changed
 * before they look at the result. The last test also works GTK's file chooser through its C
 * interface.
 */
#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <fstream>

#include "kit/Design/VornGlassStyle.hpp"
#include "kit/UI/VornFeedbackSheet.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;

namespace {

// Climbs from the widget to the root, both included, and fails at the first one whose own visible
// flag is off. It does not ask for mapping, so it also works on a sheet that was never put in a
// window.
bool shown(Gtk::Widget& widget, Gtk::Widget& root) {
    for (auto* at = &widget; at; at = at == &root ? nullptr : at->get_parent())
        if (!at->get_visible()) return false;
    return true;
}

// The texts of the labels a person can see, in tree order.
void collectTexts(Gtk::Widget& widget, Gtk::Widget& root, std::vector<std::string>& out) {
    // The walk goes on below hidden widgets, but their labels fail `shown`, which looks at all
    // ancestors up to the root.
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && shown(*label, root))
        out.emplace_back(label->get_text());
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        collectTexts(*child, root, out);
}

std::vector<std::string> visibleTexts(Gtk::Widget& root) {
    std::vector<std::string> out;
    collectTexts(root, root, out);
    return out;
}

// The whole label must match: "Send" does not find "Send Feedback".
bool showsText(Gtk::Widget& root, const std::string& text) {
    const auto texts = visibleTexts(root);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The visible button whose label reads `text`.
Gtk::Button* buttonReading(Gtk::Widget& widget, Gtk::Widget& root, const std::string& text) {
    // The button's labels are collected against the sheet's root, so a button on a hidden page is
    // not found. The first match in tree order wins, and the result is null when there is none.
    if (auto* button = dynamic_cast<Gtk::Button*>(&widget); button && shown(*button, root)) {
        std::vector<std::string> texts;
        collectTexts(*button, root, texts);
        if (std::find(texts.begin(), texts.end(), text) != texts.end()) return button;
    }
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = buttonReading(*child, root, text)) return found;
    return nullptr;
}

class VornFeedbackSheetTest : public ::testing::Test {
protected:
    // The error texts follow the interface language, which another test may have changed. The style
    // sheet is installed as the application installs it, before any view.
    void SetUp() override {
        VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en));
        VornGlassStyle::install();
    }

    // Points the sheet at the fixture's server on whatever port it got. A null `onClose` makes a
    // sheet that cannot be closed. The tests hold the sheet in a local variable, so it is gone
    // before the fixture's server is.
    std::unique_ptr<VornFeedbackSheet> sheet(VornLanguage language, std::function<void()> onClose) {
        return std::make_unique<VornFeedbackSheet>(
            "VornKavo", VornAppVersion{"2.4.1", "241"}, VornProductPalette::deepCyan, language,
            "http://127.0.0.1:" + std::to_string(site_.port()), std::move(onClose));
    }

    // The answer does not depend on the request: it reports two attachments even for a note sent
    // without images.
    test::RecordingHttpServer site_{[](const auto&) {
        return test::RecordingHttpServer::Response{201, R"({"reference_code":"FB-1","attachments_count":2})"};
    }};
};

}  // namespace

TEST_F(VornFeedbackSheetTest, TheFormSpeaksTheSheetsLanguageAndTheChosenKindIsMarked) {
    auto composer = sheet(VornLanguage::tr, nullptr);
    EXPECT_TRUE(showsText(*composer, "Konu türü"));
    EXPECT_TRUE(showsText(*composer, "Geri Bildirimi Gönder"));
    EXPECT_TRUE(showsText(*composer, "VornKavo v2.4.1"));
    EXPECT_NE(composer->get_direction(), Gtk::TextDirection::RTL);
    // The temporary sheet lives until the end of this statement, long enough to read its
    // direction.
    EXPECT_EQ(sheet(VornLanguage::ar, nullptr)->get_direction(), Gtk::TextDirection::RTL);

    // The same two pointers are read again after the click, which relies on the form restyling its
    // buttons rather than building new ones.
    auto* bug = buttonReading(*composer, *composer, "Hata Bildirimi");
    auto* feature = buttonReading(*composer, *composer, "Özellik & İyileştirme");
    ASSERT_TRUE(bug && feature);
    // The mark sits on the button's child, not on the button itself. This kind is the one chosen
    // at the start.
    EXPECT_TRUE(feature->get_child()->has_css_class("selected"));
    test::click(*bug);
    EXPECT_TRUE(bug->get_child()->has_css_class("selected"));
    EXPECT_FALSE(feature->get_child()->has_css_class("selected"));
    EXPECT_EQ(composer->uiState().state().get().form.kind, VornFeedbackKind::bug);
}

TEST_F(VornFeedbackSheetTest, ErrorsShowInTheBannerAndASentNoteShowsItsReceipt) {
    int closes = 0;
    auto composer = sheet(VornLanguage::en, [&closes] { ++closes; });
    auto& state = composer->uiState();
    test::click(*buttonReading(*composer, *composer, "Send Feedback"));
    // Also returns at once if the empty form was turned down before any sending began.
    ASSERT_TRUE(test::iterateMainContextUntil([&state] { return !state.state().get().isSubmitting; }));
    EXPECT_TRUE(showsText(*composer, "Please enter a valid email address."));

    // The fields are filled through the state, which the sheet owns, so the reference is good only
    // while `composer` lives.
    state.setEmail("ada@example.com");
    state.setMessage("It crashes when I open it.");
    test::click(*buttonReading(*composer, *composer, "Send Feedback"));
    // No wait stands between the click and these checks: the sheet must show that it is sending,
    // with the button disabled, before the answer is handled.
    EXPECT_TRUE(showsText(*composer, "Sending…"));
    EXPECT_FALSE(buttonReading(*composer, *composer, "Sending…")->get_sensitive());
    ASSERT_TRUE(test::iterateMainContextUntil([&state] { return state.state().get().receipt.has_value(); }));
    EXPECT_TRUE(showsText(*composer, "Thank you for sharing!"));
    EXPECT_TRUE(showsText(*composer, "Reference: FB-1"));
    // The 2 comes from the server's fixed answer; no image was chosen here.
    EXPECT_TRUE(showsText(*composer, "\U0001F4F7 2"));
    EXPECT_FALSE(showsText(*composer, "What is this about?"));  // the receipt replaces the form

    // The callback only counts, so the sheet stays alive with its receipt still showing, and "Send
    // Another Note" can be clicked next.
    test::click(*buttonReading(*composer, *composer, "Done"));
    EXPECT_EQ(closes, 1);
    test::click(*buttonReading(*composer, *composer, "Send Another Note"));
    EXPECT_TRUE(showsText(*composer, "What is this about?"));

    // The result tells whether the key was handled, which is what sets this sheet apart from the
    // one without a callback below. The second close is counted on the form, not on the receipt.
    EXPECT_TRUE(test::pressEscape(*composer));
    EXPECT_EQ(closes, 2);

    // Without a way to close, there is no Done button and Escape does nothing.
    auto unclosable = sheet(VornLanguage::en, nullptr);
    unclosable->uiState().setEmail("ada@example.com");
    unclosable->uiState().setMessage("It crashes when I open it.");
    unclosable->uiState().submit();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return unclosable->uiState().state().get().receipt.has_value(); }));
    EXPECT_TRUE(showsText(*unclosable, "Send Another Note"));
    EXPECT_EQ(buttonReading(*unclosable, *unclosable, "Done"), nullptr);
    EXPECT_FALSE(test::pressEscape(*unclosable));
}

// The open file chooser the sheet asked for, held; null when none came up.
GtkWidget* openChooser() {
    GtkWidget* found = nullptr;
    // The result of the wait is ignored on purpose: if time runs out, `found` is still null and
    // the caller asserts on it.
    test::iterateMainContextUntil([&found] {
        GListModel* toplevels = gtk_window_get_toplevels();
        for (guint i = 0; i < g_list_model_get_n_items(toplevels) && !found; ++i) {
            // `g_list_model_get_item` gives a new reference, released at the end of each turn. The
            // match takes one more, which the caller must release; the `!found` in the loop
            // condition keeps that to a single one.
            auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
            if (GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_visible(window))
                found = GTK_WIDGET(g_object_ref(window));
            g_object_unref(window);
        }
        return found != nullptr;
    });
    return found;
}

// The banner tells of an earlier attempt: choosing images takes it away, also when the choice is
// cancelled. Chosen files come in as attachments.
TEST_F(VornFeedbackSheetTest, ChoosingImagesClearsAnEarlierErrorEvenWhenCancelled) {
    // Declared before the sheet, so the sheet is destroyed first, while its parent window still
    // exists.
    Gtk::Window window;                 // the chooser's parent
    window.set_default_size(560, 900);  // the whole form in view, for the picture
    auto composer = sheet(VornLanguage::en, nullptr);
    window.set_child(*composer);
    window.present();
    auto& state = composer->uiState();
    test::click(*buttonReading(*composer, *composer, "Send Feedback"));
    ASSERT_TRUE(test::iterateMainContextUntil([&state] { return !state.state().get().isSubmitting; }));
    ASSERT_TRUE(showsText(*composer, "Please enter a valid email address."));

    test::click(*buttonReading(*composer, *composer, "Choose Image…"));
    GtkWidget* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    // Answers the dialog as its Cancel button would. The reference held from `openChooser` keeps
    // the pointer good for the wait that follows, even if the sheet lets go of the dialog
    // meanwhile.
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(test::iterateMainContextUntil([chooser] { return !gtk_widget_get_visible(chooser); }));
    g_object_unref(chooser);
    EXPECT_FALSE(state.state().get().errorMessage);
    EXPECT_FALSE(showsText(*composer, "Please enter a valid email address."));
    EXPECT_TRUE(state.state().get().form.screenshots.empty());

    test::TemporaryDirectory folder;
    const auto shot = folder.path() / "Shot.png";
    // The file carries the PNG signature and then plain text, so it must be taken in without being
    // a complete picture. The temporary stream closes at the end of the statement, so the bytes
    // are written before the chooser reads the folder.
    std::ofstream(shot, std::ios::binary) << "\x89PNG\r\n\x1a\n not a whole image";
    test::click(*buttonReading(*composer, *composer, "Choose Image…"));
    chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    const auto file = Gio::File::create_for_path(shot.string());
    gtk_file_chooser_set_file(GTK_FILE_CHOOSER(chooser), file->gobj(), nullptr);
    // The chooser selects the file once it has read its folder.
    ASSERT_TRUE(test::iterateMainContextUntil([chooser] {
        // Each call returns a new list, so every poll has to release its own.
        GListModel* chosen = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(chooser));
        const bool one = g_list_model_get_n_items(chosen) == 1;
        g_object_unref(chosen);
        return one;
    }));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    g_object_unref(chooser);
    ASSERT_TRUE(test::iterateMainContextUntil([&state] { return !state.state().get().form.screenshots.empty(); }));
    EXPECT_EQ(state.state().get().form.screenshots[0].filename, "Shot.png");
    // Gives the window time to lay out and draw the new attachment before the picture is taken.
    ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 3)));
    test::writeScreenshot(*composer, test::artefactsDirectory() / "feedback-sheet-after-choosing.png");
}
