#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"
#include "ui/WordsOnLines.hpp"

namespace vorn::test::workspace {
namespace {

std::vector<VornUUID> idsOf(const std::vector<KavoNotificationItem>& items) {
    std::vector<VornUUID> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

class KavoUnifiedFeedDrawerViewTest : public FeedDrawerFixture {
protected:
    // 200 items; every other one read; every tenth mentions Slack.
    void SetUp() override {
        openOn(200, [](KavoNotificationItem& item, int i) {
            if (i % 10 == 0) item.body = "Build ready on Slack";
            item.isRead = i % 2 == 0;
        });
    }

    int cardCount() {
        int count = 0;
        for (auto* card = drawer().cardList().get_first_child(); card; card = card->get_next_sibling()) ++count;
        return count;
    }
    Gtk::Widget& firstCard() { return *drawer().cardList().rowsFromTop().front(); }
    // The drawer lists exactly what the view model's filters let through, cards built lazily.
    // `built` cards at most: a page, or as many as the list had while the user read further down.
    void expectAgreement(int built = KavoUnifiedFeedDrawerView::cardsPerPage) {
        const auto expected =
            vm->notificationFeed().state.filteredItems(vm->serviceListing().serviceList.services.get());
        EXPECT_EQ(idsOf(drawer().shownItems()), idsOf(expected));
        EXPECT_EQ(cardCount(), std::min<int>(expected.size(), built));
        EXPECT_EQ(drawer().emptyState().get_visible(), expected.empty());
        const auto unread = vm->notificationFeed().state.unreadCount();
        EXPECT_EQ(drawer().unreadPill().get_visible(), unread >= 1);
        if (unread >= 1) {
            EXPECT_EQ(drawer().unreadPill().text(), std::to_string(unread));
        }
    }
};

TEST_F(KavoUnifiedFeedDrawerViewTest, SearchesFiltersMarksReadAndClearsInStepWithTheViewModel) {
    ASSERT_NE(root->rightDrawer().feedView(), nullptr);
    expectAgreement();
    EXPECT_EQ(drawer().unreadPill().text(), "100");
    ASSERT_EQ(drawer().chips().size(), 5u);  // All, Unread, A, B, C

    // Blanks around and capitals: the search is trimmed and case-blind; the clear button shows.
    drawer().searchField().set_text("  SLACK ");
    EXPECT_EQ(vm->notificationFeed().state.feedSearchQuery.get(), "  SLACK ");
    EXPECT_EQ(vm->notificationFeed().state.filteredItems(vm->serviceListing().serviceList.services.get()).size(), 20u);
    EXPECT_TRUE(drawer().clearSearchButton().get_visible());
    expectAgreement();
    click(drawer().clearSearchButton());
    EXPECT_EQ(vm->notificationFeed().state.feedSearchQuery.get(), "");
    EXPECT_EQ(drawer().searchField().get_text().raw(), "");
    EXPECT_FALSE(drawer().clearSearchButton().get_visible());
    expectAgreement();

    // Unread plus a service; the service chip again clears only the service; All clears both.
    click(*drawer().chips()[1]);
    EXPECT_TRUE(vm->notificationFeed().state.feedUnreadOnly.get());
    click(*drawer().chips()[3]);  // B
    EXPECT_EQ(vm->notificationFeed().state.feedFilterServiceID.get(), b.id);
    for (const auto& item : drawer().shownItems()) {
        EXPECT_FALSE(item.isRead);
        EXPECT_EQ(item.serviceID, b.id);
    }
    expectAgreement();
    click(*drawer().chips()[3]);
    EXPECT_FALSE(vm->notificationFeed().state.feedFilterServiceID.get());
    EXPECT_TRUE(vm->notificationFeed().state.feedUnreadOnly.get());
    click(*drawer().chips()[4]);  // C
    click(*drawer().chips()[0]);
    EXPECT_FALSE(vm->notificationFeed().state.feedFilterServiceID.get());
    EXPECT_FALSE(vm->notificationFeed().state.feedUnreadOnly.get());
    expectAgreement();

    // Mark All Read under the Unread chip empties the list and the pill.
    click(*drawer().chips()[1]);
    click(drawer().markAllReadButton());
    EXPECT_EQ(vm->notificationFeed().state.unreadCount(), 0);
    expectAgreement();
    EXPECT_TRUE(drawer().emptyState().get_visible());
    click(*drawer().chips()[0]);

    // Clear Feed under a search removes everything and keeps the search; the feed is saved empty.
    drawer().searchField().set_text("message 1");
    click(drawer().clearFeedButton());
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get().empty());
    EXPECT_EQ(vm->notificationFeed().state.feedSearchQuery.get(), "message 1");
    expectAgreement();
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(KavoPersistenceStore(directory / "store").loadNotificationFeed().empty());
}

TEST_F(KavoUnifiedFeedDrawerViewTest, ScrollingBuildsMoreCardsAndOpeningJumpsToTheService) {
    Glib::RefPtr<Gtk::Adjustment> adjustment;
    for (auto* w = drawer().cardList().get_parent(); w; w = w->get_parent())
        if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(w)) {
            adjustment = scroller->get_vadjustment();
            break;
        }
    ASSERT_TRUE(adjustment);
    ASSERT_TRUE(iterateMainContextUntil([&] { return adjustment->get_upper() > adjustment->get_page_size(); }));
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    EXPECT_EQ(cardCount(), 2 * KavoUnifiedFeedDrawerView::cardsPerPage);

    // The newest item is from A and read; the second from B and unread.
    const auto second = drawer().shownItems()[1];
    ASSERT_FALSE(second.isRead);
    auto* secondCard = drawer().cardList().rowsFromTop()[1];
    click(*KavoUnifiedFeedDrawerView::openButtonOf(*secondCard));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_TRUE(state(b.id).isResidentInMemory());
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get()[1].isRead);
    // The list scrolled to its end keeps the cards built so far.
    expectAgreement(2 * KavoUnifiedFeedDrawerView::cardsPerPage);

    // Draft with AI: the jump, then the drawer turns to the AI chat and a prompt starts.
    const auto third = drawer().shownItems()[2];
    auto* thirdCard = drawer().cardList().rowsFromTop()[2];
    click(*KavoUnifiedFeedDrawerView::draftButtonOf(*thirdCard));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), third.serviceID);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::aiChat);
    EXPECT_EQ(root->rightDrawer().feedView(), nullptr);
    ASSERT_NE(aiChat, nullptr);
    EXPECT_EQ(aiChat->prompts.size(), 1u);

    // The tab brings the feed back with the filters as they were.
    click(root->rightDrawer().feedTab());
    ASSERT_NE(root->rightDrawer().feedView(), nullptr);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::feed);
    expectAgreement();
}

TEST_F(KavoUnifiedFeedDrawerViewTest, ANewNotificationAddsOneCardAndRedrawsOnlyChangedItems) {
    const auto cards = [this] { return drawer().cardList().rowsFromTop(); };
    const auto before = cards();
    const auto chipsBefore = drawer().chips();
    notify(c.id, "Lunch at noon?");
    expectAgreement(KavoUnifiedFeedDrawerView::cardsPerPage + 1);
    const auto after = cards();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(containsLabel(*after[0], "Lunch at noon?"));
    // The others move down one place as they were, every one still built.
    EXPECT_EQ(std::vector<Gtk::Widget*>(after.begin() + 1, after.end()), before);
    EXPECT_EQ(drawer().chips(), chipsBefore);

    // Marking everything read redraws the unread cards in place: each keeps the focus and its place.
    ASSERT_TRUE(drawer().shownItems()[1].isRead);
    ASSERT_FALSE(drawer().shownItems()[2].isRead);
    // Held, so that a card built anew cannot take the place in memory of the one it replaces.
    std::vector<std::unique_ptr<GObject, decltype(&g_object_unref)>> held;
    for (std::size_t i = 0; i < 3; ++i) held.emplace_back(G_OBJECT(g_object_ref(after[i]->gobj())), g_object_unref);
    click(drawer().markAllReadButton());
    expectAgreement(KavoUnifiedFeedDrawerView::cardsPerPage + 1);
    const auto read = cards();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(G_OBJECT(read[i]->gobj()), held[i].get()) << i;
    EXPECT_TRUE(containsLabel(*read[0], "Lunch at noon?"));
    // Opened from its card, the item is read as the card shows it now.
    click(*KavoUnifiedFeedDrawerView::openButtonOf(*read[0]));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), c.id);
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get()[0].isRead);
}

TEST_F(KavoUnifiedFeedDrawerViewTest, HiddenPreviewsAndTurkishTexts) {
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.hideNotificationPreviews = true; });
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(drawer().searchField().get_placeholder_text().raw(), "Bildirimlerde ara…");
    EXPECT_TRUE(containsLabel(firstCard(), "Önizleme gizli (Gizlilik Modu)"));
    EXPECT_FALSE(containsLabel(firstCard(), "Build ready on Slack"));
    EXPECT_TRUE(containsLabel(firstCard(), "AI ile Yanıtla"));
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 5)));
    writeScreenshot(*root, artefactsDirectory() / "vornkavo-feed-drawer-tr.png");
    vm->settingsCommands().setLanguage(VornLanguage::en);
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 5)));
    writeScreenshot(*root, artefactsDirectory() / "vornkavo-feed-drawer-en.png");
}

// A search that matches nothing says so, in the language shown, rather than that the feed is empty; once the feed
// is cleared under it, the feed is empty again.
TEST_F(KavoUnifiedFeedDrawerViewTest, ASearchThatMatchesNothingSaysSoRatherThanThatTheFeedIsEmpty) {
    const auto says = [this](const std::string& english, const std::string& turkish, VornLanguage language) {
        return drawer().emptyState().get_visible() &&
               containsLabel(drawer().emptyState(), vornText(english, turkish, language));
    };
    const auto saysNoMatch = [&](VornLanguage language) {
        return says("No notifications match your search", "Aramanızla eşleşen bildirim yok", language) &&
               says("Try other words, or clear the search to see the whole feed.",
                    "Başka kelimeler deneyin ya da tüm akışı görmek için aramayı temizleyin.", language);
    };
    const auto saysEmpty = [&](VornLanguage language) {
        return says("No notifications yet", "Henüz bildirim yok", language);
    };

    drawer().searchField().set_text("quarterly");
    EXPECT_TRUE(drawer().shownItems().empty());
    EXPECT_TRUE(saysNoMatch(VornLanguage::en));
    EXPECT_FALSE(saysEmpty(VornLanguage::en));
    // Written again in a language chosen while it shows, Hebrew and Persian in their catalogs' register.
    for (const VornLanguage language : {VornLanguage::he, VornLanguage::fa, VornLanguage::de}) {
        vm->settingsCommands().setLanguage(language);
        EXPECT_TRUE(saysNoMatch(language)) << language.rawValue();
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 5)));
        writeScreenshot(*root, artefactsDirectory() /
                                   fmt::format("vornkavo-feed-search-without-match-{}.png", language.rawValue()));
    }

    // A search of blanks filters nothing, and a search of a cleared feed finds an empty feed.
    drawer().searchField().set_text("   ");
    EXPECT_FALSE(drawer().emptyState().get_visible());
    drawer().searchField().set_text("quarterly");
    click(drawer().clearFeedButton());
    EXPECT_TRUE(saysEmpty(VornLanguage::de));
    EXPECT_FALSE(saysNoMatch(VornLanguage::de));
    vm->settingsCommands().setLanguage(VornLanguage::en);
}

// Chips that leave no item (unread only, once everything is read) say that nothing matches them and how to see the
// feed again, in the language shown, rather than that the feed is empty; "All" brings the feed back.
TEST_F(KavoUnifiedFeedDrawerViewTest, ChipsThatLeaveNothingSaySoAndAllBringsTheFeedBack) {
    const auto saysNoMatch = [this](VornLanguage language) {
        return drawer().emptyState().get_visible() &&
               containsLabel(drawer().emptyState(), vornText("No notifications match these filters",
                                                             "Bu filtrelerle eşleşen bildirim yok", language)) &&
               containsLabel(drawer().emptyState(),
                             vornText("Choose “All” to see the whole feed.",
                                      "Tüm akışı görmek için “Tümü” seçeneğini seçin.", language));
    };
    click(*drawer().chips()[1]);  // Unread
    click(drawer().markAllReadButton());
    EXPECT_TRUE(drawer().shownItems().empty());
    EXPECT_TRUE(saysNoMatch(VornLanguage::en));
    EXPECT_FALSE(containsLabel(drawer().emptyState(), "No notifications yet"));
    for (const VornLanguage language : {VornLanguage::he, VornLanguage::fa, VornLanguage::de}) {
        vm->settingsCommands().setLanguage(language);
        EXPECT_TRUE(saysNoMatch(language)) << language.rawValue();
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 5)));
        writeScreenshot(
            *root, artefactsDirectory() / fmt::format("vornkavo-feed-chips-without-match-{}.png", language.rawValue()));
    }

    click(*drawer().chips()[0]);  // All
    EXPECT_EQ(drawer().shownItems().size(), 200u);
    EXPECT_FALSE(drawer().emptyState().get_visible());
    vm->settingsCommands().setLanguage(VornLanguage::en);
}

class KavoFeedCardNamesTest : public FeedDrawerFixture {};

// The cards name a service as its filter chip does, by its name now; a service no longer listed (removed by the
// command-line program) keeps the name its cards came with.
TEST_F(KavoFeedCardNamesTest, CardsShowAServicesNameAsItIsNowAndAGoneOnesAsStored) {
    const auto gone = service("Gone Chat", 3);
    const auto now = clock.now();
    openWith({a, b}, {feedItem(a, 0, now), feedItem(gone, 1, now)});
    auto renamed = a;
    renamed.name = "Alpha Mail";
    vm->serviceListCommands().updateService(renamed);
    const auto rows = drawer().cardList().rowsFromTop();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(containsLabel(*rows[0], "Alpha Mail"));
    EXPECT_FALSE(containsLabel(*rows[0], a.name));
    EXPECT_TRUE(containsLabel(*rows[1], "Gone Chat"));
}

class KavoFeedDrawerEmptyStateTest : public FeedDrawerFixture {};

// At every start with an empty feed the drawer says so and what will come; in Korean and Thai its texts break no
// word ("표시됩 / 니다" where Pango would break between any two syllables).
TEST_F(KavoFeedDrawerEmptyStateTest, InKoreanAndThaiTheEmptyFeedsTextsBreakNoWord) {
    openOn(0);
    for (const VornLanguage language : {VornLanguage::ko, VornLanguage::th}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
        ASSERT_TRUE(drawer().emptyState().is_drawable());
        int wrapped = 0;
        findWidget<Gtk::Label>(drawer().emptyState(), [&](Gtk::Label& label) {
            if (label.get_layout()->get_line_count() < 2) return false;
            ++wrapped;
            EXPECT_TRUE(marksItsWords(label)) << label.get_text();
            EXPECT_EQ(wordsOnLines(label).parted, std::vector<std::string>{}) << label.get_text();
            return false;
        });
        EXPECT_GE(wrapped, 1) << "texts of the empty feed that take more than one line";
        writeScreenshot(drawer(),
                        artefactsDirectory() / fmt::format("vornkavo-feed-empty-{}.png", language.rawValue()));
    }
}

}  // namespace
}  // namespace vorn::test::workspace
