/*
 * Drives the find-in-page bar through the same page commands the application uses. Text typed into
 * the field and clicks on the buttons become entries in pool->finds, and a search stays unanswered
 * until the test calls that entry's completion with true or false. The bar then reads the query,
 * the result and the language back from the view model, so a change made there shows in the bar
 * too. The last test moves up to the stage that hosts the bar, and to the error card of a split
 * view's second pane.
 */
#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

#include "app/Views/KavoFindBarView.hpp"
#include "app/Views/KavoStageOverlays.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WholeInView.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// Service A is woken before each test, and only after makeWithABC, since the call goes through the
// view model.
class KavoFindBarViewTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        makeWithABC();
        vm->serviceSleep().wakeService(a);
    }
};

// The note depends on two things held in the model: the last result was a miss, and the query is
// not the empty string. The test changes one of them at a time, so the order of the steps matters.
TEST_F(KavoFindBarViewTest, TheFieldIsBoundBothWaysAndNoMatchNeedsAFailedSearchAndText) {
    KavoFindBarView bar(vm->pageCommands(), vm->settingsEditing().state.language);
    vm->pageCommands().openFindBar();
    bar.field().set_text("invoice");
    EXPECT_EQ(vm->pageCommands().findQuery().get(), "invoice");
    // Opening the bar with nothing typed has searched for nothing, so the one entry comes from
    // set_text.
    ASSERT_EQ(pool->finds.size(), 1u);  // typing searches
    EXPECT_EQ(pool->finds[0].query, "invoice");
    EXPECT_FALSE(bar.showsNoMatch());  // no answer yet
    // Answers the search by hand. Until this call the result is unknown, which must not count as a
    // miss.
    pool->finds[0].completion(false);
    EXPECT_TRUE(bar.showsNoMatch());
    // Emits the signal that Enter in the field gives. It repeats the search for the same text,
    // forwards.
    g_signal_emit_by_name(bar.field().gobj(), "activate");
    ASSERT_EQ(pool->finds.size(), 2u);
    EXPECT_FALSE(pool->finds[1].backwards);

    // With the bar closed, the query and the result are the model's own.
    vm->pageCommands().closeFindBar();
    vm->pageCommands().performFind(false);
    pool->finds.back().completion(false);
    EXPECT_TRUE(bar.showsNoMatch());
    // An empty query hides the note but does not forget the miss: the next step shows the note
    // again without any new search.
    vm->pageCommands().setFindQuery("");
    EXPECT_FALSE(bar.showsNoMatch());
    EXPECT_EQ(bar.field().get_text(), "");
    vm->pageCommands().setFindQuery("\n");  // not empty as typed, though it searches for nothing
    EXPECT_TRUE(bar.showsNoMatch());
    vm->pageCommands().performFind(false);  // searching for nothing clears the result
    EXPECT_FALSE(bar.showsNoMatch());
    vm->pageCommands().setFindQuery("invoice");
    vm->pageCommands().performFind(false);
    // The result was cleared just above, so this step shows that a search which finds its text
    // leaves the note hidden.
    pool->finds.back().completion(true);
    EXPECT_FALSE(bar.showsNoMatch());

    // The bar was built before the switch, so both the note and the placeholder have to be
    // rewritten in place.
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->pageCommands().performFind(false);
    pool->finds.back().completion(false);
    EXPECT_TRUE(containsLabel(bar, "Bulunamadı"));
    EXPECT_EQ(bar.field().get_placeholder_text(), "Sayfada ara…");
}

// The bar keeps its place and size whether "No match" shows or not, so the field and the buttons stay under
// the pointer while the user types, in languages whose note runs long as well.
TEST_F(KavoFindBarViewTest, NoMatchShowsWithinTheBarWithoutMovingIt) {
    useDarkAppearance();
    VornGlassStyle::install();
    Gtk::Window window;
    window.set_default_size(900, 120);
    auto* stage = Gtk::make_managed<Gtk::Box>();
    auto* bar = Gtk::make_managed<KavoFindBarView>(vm->pageCommands(), vm->settingsEditing().state.language);
    // The bar sits in a box and expands across it, so its width comes from the window and not from
    // what the bar contains.
    stage->append(*bar);
    bar->set_hexpand(true);
    window.set_child(*stage);
    window.present();
    // Gives a widget's place in the window's coordinates. It uses EXPECT because ASSERT returns
    // without a value, which a lambda returning a rectangle does not allow.
    const auto bounds = [&](Gtk::Widget& widget) {
        graphene_rect_t place;
        EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), GTK_WIDGET(window.gobj()), &place));
        return place;
    };
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::de, VornLanguage::ru, VornLanguage::fi}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        // Each language starts from a search that succeeded, so the first measurement is of the
        // bar without its note.
        vm->pageCommands().setFindQuery("invoice");
        vm->pageCommands().performFind(false);
        pool->finds.back().completion(true);
        // Bounds are only right after a layout pass, so three frames go by before each
        // measurement.
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3)));
        const auto found = bounds(*bar);

        // The same query is searched again and misses. Only the note differs between the two
        // measurements.
        vm->pageCommands().performFind(false);
        pool->finds.back().completion(false);
        ASSERT_TRUE(bar->showsNoMatch());
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3)));
        const auto missed = bounds(*bar);
        EXPECT_FLOAT_EQ(missed.origin.x, found.origin.x);
        EXPECT_FLOAT_EQ(missed.size.width, found.size.width);
        EXPECT_FLOAT_EQ(missed.size.height, found.size.height);
        // Looks the note up by its text in the language of this round, so a note left in the
        // previous language would not be found.
        auto* note = findWidget<Gtk::Label>(*bar, [&](Gtk::Label& label) {
            return label.get_text().raw() == vornText("No match", "Bulunamadı", language);
        });
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(wholeInside(*note, *bar));
        // A shortened label would still lie inside the bar, so the check on its place is not
        // enough by itself.
        EXPECT_FALSE(note->get_layout()->is_ellipsized());
        writeScreenshot(*bar,
                        artefactsDirectory() / ("find-bar-no-match-" + std::string(language.rawValue()) + ".png"));
    }
    vm->settingsCommands().setLanguage(VornLanguage::en);
}

// One bar goes through the toggle, the search buttons, the close button and Escape in turn. The
// query is set while the bar is closed, and that alone starts no search: the single entry after
// the click belongs to the toggle.
TEST_F(KavoFindBarViewTest, ButtonsSearchEachWayTheCaseToggleSearchesAgainAndEscapeClosesOnlyAShownBar) {
    KavoFindBarView bar(vm->pageCommands(), vm->settingsEditing().state.language);
    vm->pageCommands().setFindQuery("Total");
    auto* caseToggle = buttonNamed(bar, "Match Case");
    ASSERT_NE(caseToggle, nullptr);
    click(*caseToggle);
    EXPECT_TRUE(vm->pageCommands().findCaseSensitive().get());
    EXPECT_TRUE(containsLabel(*caseToggle, "Aa"));
    ASSERT_EQ(pool->finds.size(), 1u);
    EXPECT_TRUE(pool->finds[0].caseSensitive);
    EXPECT_FALSE(pool->finds[0].backwards);

    vm->pageCommands().openFindBar();
    std::vector<bool> directions;
    // Visits the bar's direct children in their order on screen. The toggle is left out, as a
    // click on it searches too and would add a direction of its own.
    for (auto* child = bar.get_first_child(); child; child = child->get_next_sibling())
        if (auto* button = dynamic_cast<Gtk::Button*>(child); button && button != caseToggle) {
            // A click that adds no search is the close button's. Comparing the counts tells it
            // from the other two without relying on names.
            const auto before = pool->finds.size();
            click(*button);
            if (pool->finds.size() > before) directions.push_back(pool->finds.back().backwards);
        }
    EXPECT_EQ(directions, (std::vector<bool>{true, false}));  // previous, then next; close searches not
    // The close button was among those clicked in the loop, which is why the bar is hidden by now.
    EXPECT_FALSE(vm->pageCommands().showFindBar().get());

    EXPECT_FALSE(pressEscape(bar));  // a hidden bar leaves the key to others
    vm->pageCommands().openFindBar();
    EXPECT_TRUE(pressEscape(bar));
    EXPECT_FALSE(vm->pageCommands().showFindBar().get());
    // Closing by button or by key leaves the query as it was, ready for the next opening.
    EXPECT_EQ(vm->pageCommands().findQuery().get(), "Total");
}

// The stage follows the model's flag in both directions, with no call made on the stage itself.
TEST_F(KavoFindBarViewTest, TheStageShowsTheBarWhileAskedAndTheErrorCardOpensItsOwnServicesPage) {
    auto stage = Gtk::make_managed<KavoWebStageView>(*vm, KavoWebViewLookup());
    Gtk::Window window;
    window.set_child(*stage);
    EXPECT_FALSE(stage->showsFindBar());
    vm->pageCommands().openFindBar();
    EXPECT_TRUE(stage->showsFindBar());
    vm->pageCommands().closeFindBar();
    EXPECT_FALSE(stage->showsFindBar());

    // Shown in the second pane for B, the card acts on B, not on the selected service.
    vm->splitViewControl().actions.openInSplitView(b.id);
    // A and B get different addresses, so the address that is opened tells which service the card
    // acted on.
    pool->pageAddresses[a.id] = "https://a.example/now";
    pool->pageAddresses[b.id] = "https://b.example/now";
    const auto paneActions = vm->servicePaneActions();
    auto* card = KavoStageOverlays::errorOverlay(paneActions, b, "The server stopped answering.");
    Gtk::Window cardWindow;
    cardWindow.set_child(*card);
    auto* browser = buttonNamed(*card, "Open in Browser");
    ASSERT_NE(browser, nullptr);
    click(*browser);
    // Compares the whole list: exactly one address is opened, and it is B's.
    EXPECT_EQ(urlOpener->opened, std::vector<std::string>{"https://b.example/now"});
}

}  // namespace
}  // namespace vorn::test::workspace
