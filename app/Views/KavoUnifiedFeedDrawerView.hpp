#pragma once

#include <map>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "app/ViewModels/Needs/KavoNotificationFeed.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewState/KavoRelativeTimeTicker.hpp"
#include "app/Views/KavoCountText.hpp"
#include "app/Views/KavoInViewRowsBox.hpp"
#include "app/Views/KavoNewestOnTopRows.hpp"
#include "app/Views/KavoScrollAnchor.hpp"
#include "core/Models/KavoNotificationItem.hpp"
#include "kit/Design/VornChipScroller.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoFeedCard;
class KavoFeedCardSummary;

// The unified notification feed in the right drawer: search, the All, Unread and per-service
// chips, mark all read, clear, and one card per notification that opens its service or asks the
// assistant for a reply draft. The feed, its filters and the search text live in the view model.
class KavoUnifiedFeedDrawerView : public Gtk::Box {
public:
    // Cards are built in pages of this many, the next page while less than a view's height of cards
    // lies below the view.
    static constexpr int cardsPerPage = 12;
    // New cards on top add to the cards built; at the top of the list, more than this many are cut
    // back to a page, in one go, as a card taken from the bottom has GTK restyle every card above it.
    static constexpr int cardsKeptAtTheTop = 4 * cardsPerPage;

    // The feed, and the services and settings its chips and cards show; the workspace view model
    // converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace) : listing(workspace.serviceListing()), feed(workspace.notificationFeed()) {}

        KavoServiceListing listing;
        KavoNotificationFeed feed;
    };

    explicit KavoUnifiedFeedDrawerView(const Needs& workspace);

    Gtk::Entry& searchField() { return search_; }
    Gtk::Button& markAllReadButton() { return markAllRead_; }
    Gtk::Button& clearFeedButton() { return clearFeed_; }
    Gtk::Button& clearSearchButton() { return clearSearch_; }
    // The All chip, the Unread chip, then one per service in the services' order.
    const std::vector<Gtk::Button*>& chips() const { return chips_; }
    // The cards built so far; `rowsFromTop()` gives them in the feed's order.
    KavoNewestOnTopRows& cardList() { return cards_; }
    const std::vector<KavoNotificationItem>& shownItems() const { return shown_; }
    // The card's upper part, which opens the item, and its Draft with AI button.
    static Gtk::Button* openButtonOf(Gtk::Widget& card);
    static Gtk::Button* draftButtonOf(Gtk::Widget& card);
    const KavoCountText& unreadPill() const { return unreadPill_; }
    Gtk::Widget& emptyState() { return empty_; }

private:
    void buildHeader();
    void buildSearchAndChips();
    void buildEmptyState();
    void refreshTexts();
    // Says why no card shows: the feed is empty, or the search matches none of it.
    void refreshEmptyState();
    void refreshHeader();
    void refreshChips();
    void markActiveChips();
    // A feed change keeps the cards in view where they are while the pointer is over the list or once
    // the user has scrolled away from the top, new cards coming above them; a new filter, language or
    // privacy setting starts the list at its top.
    enum class ListPlace { top, kept };
    void refreshList(ListPlace place);
    // Once the list is laid out with a change, the cards then in view show their times as of now.
    void refreshTimesOnceLaidOut();
    // How many cards a feed change keeps built: those built before, wherever they moved to.
    std::size_t cardsToKeep(ListPlace place, const std::optional<VornUUID>& lastBuilt) const;
    // Builds cards up to `count` of the shown items (a page more when not given).
    void buildMoreCards(std::optional<std::size_t> count = std::nullopt);
    // Whether less than a view's height of cards lies below the view while more are to be built.
    bool wantsMoreCards() const;
    void buildMoreCardsWhenNearTheEnd();
    // The cards built, from the top.
    std::vector<VornUUID> builtCards() const;
    // The card of `item`: the one already shown when the item is unchanged or only read or unread
    // again, else a new one. A card that stays keeps the focus and its place under the pointer.
    Gtk::Widget* cardFor(const KavoNotificationItem& item);
    Gtk::Button* chip(const std::string& title, std::optional<std::uint32_t> dotHex);
    struct BuiltCard;
    BuiltCard card(const KavoNotificationItem& item);
    // Rewrites the stale times of the cards in view; the moment the next of them changes.
    std::optional<KavoRelativeTimeTicker::TimePoint> refreshTimesInView(KavoRelativeTimeTicker::TimePoint now);
    static bool timeIsStale(const BuiltCard& card, KavoRelativeTimeTicker::TimePoint now);
    static void showReadState(BuiltCard& card);
    void showTime(BuiltCard& card, KavoRelativeTimeTicker::TimePoint now);
    bool inView(Gtk::Widget& card) const;
    std::string text(const std::string& english, const std::string& turkish) const;

    KavoNotificationFeed feed_;
    // The services, settings and language the chips and cards show.
    KavoServiceListing listing_;
    Gtk::Box header_{Gtk::Orientation::HORIZONTAL, 8};
    Gtk::Label title_;
    KavoCountText unreadPill_{""};
    Gtk::Button markAllRead_;
    Gtk::Button clearFeed_;
    Gtk::Box searchBox_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Entry search_;
    Gtk::Button clearSearch_;
    VornChipScroller chipScroller_;
    KavoInViewRowsBox chipRow_{6, Gtk::Orientation::HORIZONTAL};
    std::vector<Gtk::Button*> chips_;
    Gtk::ScrolledWindow listScroller_;
    KavoNewestOnTopRows cards_{8};
    Gtk::Box empty_{Gtk::Orientation::VERTICAL, 10};
    Gtk::Image* emptySymbol_ = nullptr;
    Gtk::Label emptyTitle_;
    Gtk::Label emptyExplanation_;
    std::vector<KavoNotificationItem> shown_;
    std::size_t built_ = 0;
    bool hidePreviews_ = false;
    struct BuiltCard {
        KavoNotificationItem item;
        KavoFeedCard* widget = nullptr;
        KavoFeedCardSummary* summary = nullptr;
        Gtk::Button* open = nullptr;
        // The time shown holds from when it was written until it next changes.
        KavoRelativeTimeTicker::TimePoint timeWritten;
        KavoRelativeTimeTicker::TimePoint timeChanges;
    };
    // Cards in the list by item, and while the list is refreshed, the previous cards not yet placed.
    std::map<VornUUID, BuiltCard> cardsByID_;
    std::map<VornUUID, BuiltCard> previousCards_;
    // Holds the card the user is at over a feed change.
    KavoScrollAnchor cardInView_;
    KavoRelativeTimeTicker timeTicker_;
    ScopedConnection timesAfterLayout_;
    ScopedConnection pendingBuild_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
