/*
 * Shows a notification feed as a list of cards that can be searched and filtered, and builds it
 * page by page as the user scrolls. Clicks and typing only call operations on the feed; the view
 * changes when the state's signals fire. These lead to refreshList, which computes shown_ anew,
 * carries unchanged cards over and builds the others. The first built_ items of shown_ are the
 * ones with a card in cardsByID_, and the methods rely on the three staying in step. Relative
 * times are rewritten only for cards in view.
 */
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>

#include <gtkmm/adjustment.h>

#include "app/ViewModels/Models/KavoNotificationFeedRules.hpp"
#include "app/Views/KavoFeedCard.hpp"
#include "app/Views/KavoFeedCardSummary.hpp"
#include "app/Views/KavoFeedDraftChip.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/Utilities/VornRelativeTimeFormatter.hpp"

namespace vorn {
namespace {

using T = VornGlassTokens;

VornColor accent() { return accentColor(VornProductPalette::deepCyan); }
// The mask keeps the low 24 bits: 0xFF336699 becomes 0x336699, and the opacity is set separately.
VornColor colourOf(std::uint32_t hex) { return VornColor::fromHex(hex & 0xFFFFFF, 1); }

// A card's ground and edge: an unread card stands out in its service's colour.
std::pair<VornColor, VornColor> cardColours(const KavoNotificationItem& item) {
    if (item.isRead) return {T::surface1, T::borderSubtle};
    return {T::surface2, colourOf(item.serviceAccentHex).multipliedOpacity(0.45)};
}

std::optional<VornColor> unreadDot(const KavoNotificationItem& item) {
    return item.isRead ? std::nullopt : std::optional(accent());
}

Gtk::Widget* dot(const VornColor& colour) {
    auto* circle = Gtk::make_managed<Gtk::Box>();
    circle->set_size_request(7, 7);
    circle->set_valign(Gtk::Align::CENTER);
    circle->add_css_class("kavo-feed-dot");
    KavoViewKit::fill(*circle, colour);
    return circle;
}

Gtk::Button* plainButton(Gtk::Widget& label) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->set_child(label);
    return button;
}

// Searches depth first and counts the root itself. A widget with the right name that is not a
// button is passed over, and null means that there is none.
Gtk::Button* namedChild(Gtk::Widget& root, const char* name) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&root); button && root.get_name() == name) return button;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = namedChild(*child, name)) return found;
    return nullptr;
}

}  // namespace

KavoUnifiedFeedDrawerView::KavoUnifiedFeedDrawerView(const Needs& workspace)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0),
      feed_(workspace.feed),
      listing_(workspace.listing),
      cardInView_(listScroller_, cards_,
                  [this](const VornUUID& id) -> Gtk::Widget* {
                      // An id without a built card gives null. That is normal while refreshList
                      // has emptied the map and is filling it again.
                      const auto found = cardsByID_.find(id);
                      return found == cardsByID_.end() ? nullptr : found->second.widget;
                  }),
      timeTicker_(workspace.feed.clock, workspace.feed.scheduler,
                  [this](auto now) { return refreshTimesInView(now); }) {
    add_css_class("kavo-feed-drawer");
    buildHeader();
    buildSearchAndChips();
    append(*KavoViewKit::divider(false, "kavo-separator"));

    listScroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    listScroller_.set_vexpand(true);
    cards_.set_margin(10);
    listScroller_.set_child(cards_);
    cards_.followScrolling(listScroller_.get_vadjustment());
    listScroller_.get_vadjustment()->signal_value_changed().connect([this] {
        buildMoreCardsWhenNearTheEnd();
        // Cards that scroll into view may have aged since they were last in view.
        timeTicker_.refreshNow();
    });
    // A list shorter than two views gets its next page once laid out, outside GTK's allocation. Most
    // layouts leave enough cards below the view, and then no turn of the main loop is spent on it.
    listScroller_.get_vadjustment()->signal_changed().connect([this] {
        // The connection keeps a second build from being queued while one waits. The wish for more
        // cards is tested again when the idle handler runs, since the list may have changed by
        // then, and returning false makes the handler run once.
        if (!pendingBuild_.connected() && wantsMoreCards())
            pendingBuild_ = Glib::signal_idle().connect([this] {
                buildMoreCardsWhenNearTheEnd();
                return false;
            });
    });
    append(listScroller_);
    buildEmptyState();
    append(empty_);

    // The parameter is generic and unused, so the same handler serves the language signal and the
    // direct call at the end of the constructor, which fills the view for the first time.
    const auto updateAll = [this](const auto&) {
        refreshTexts();
        refreshHeader();
        refreshChips();
        // The cards' texts follow the language.
        for (auto& [id, card] : cardsByID_) cards_.remove(*card.widget);
        cardsByID_.clear();
        refreshList(ListPlace::top);
    };
    // A filter marks the chips it turns on; only new services bring new chips, so a chip the user
    // scrolled to and clicked stays where it is, with the focus.
    const auto updateFilters = [this](const auto&) {
        refreshHeader();
        markActiveChips();
        refreshList(ListPlace::top);
    };
    connections_.push_back(listing_.settings.language.signalChanged().connect(updateAll));
    connections_.push_back(listing_.serviceList.services.signalChanged().connect([this](const auto&) {
        refreshHeader();
        // The chips must be rebuilt whenever the services change, because markActiveChips matches
        // chips to services by position.
        refreshChips();
        refreshList(ListPlace::top);
    }));
    connections_.push_back(listing_.settings.settings.signalChanged().connect([this](const auto& settings) {
        // This signal fires for other settings too. hidePreviews_ holds the value that the present
        // cards were built with, so the list is rebuilt only when that one differs.
        if (settings.hideNotificationPreviews != hidePreviews_) refreshList(ListPlace::top);
    }));
    // The chips show the services and the filters, not the feed: a notification changes only the
    // count and the list.
    connections_.push_back(feed_.state.notificationFeed.signalChanged().connect([this](const auto&) {
        refreshHeader();
        refreshList(ListPlace::kept);
    }));
    connections_.push_back(feed_.state.feedFilterServiceID.signalChanged().connect(updateFilters));
    connections_.push_back(feed_.state.feedUnreadOnly.signalChanged().connect(updateFilters));
    connections_.push_back(feed_.state.feedSearchQuery.signalChanged().connect([this](const std::string& query) {
        // Typing reaches the state first and then comes back here, where the field already holds
        // the same text; writing it again would disturb the cursor. A query changed elsewhere, as
        // by the clear button, does rewrite the field.
        if (search_.get_text().raw() != query) search_.set_text(query);
        clearSearch_.set_visible(!query.empty());
        refreshList(ListPlace::top);
    }));
    // Times age only where they are seen.
    connections_.push_back(signal_map().connect([this] { timeTicker_.start(); }));
    connections_.push_back(signal_unmap().connect([this] { timeTicker_.stop(); }));
    updateAll(0);
}

std::string KavoUnifiedFeedDrawerView::text(const std::string& english, const std::string& turkish) const {
    return vornText(english, turkish, listing_.settings.language.get());
}

Gtk::Button* KavoUnifiedFeedDrawerView::openButtonOf(Gtk::Widget& card) { return namedChild(card, "feed-card-open"); }

Gtk::Button* KavoUnifiedFeedDrawerView::draftButtonOf(Gtk::Widget& card) { return namedChild(card, "feed-card-draft"); }

void KavoUnifiedFeedDrawerView::buildHeader() {
    header_.set_margin_start(12);
    header_.set_margin_end(12);
    header_.set_margin_top(10);
    header_.set_margin_bottom(10);
    header_.append(*KavoViewKit::symbol("tray.2.fill", 13, "vorn-accent"));
    title_.add_css_class("kavo-feed-title");
    header_.append(title_);
    unreadPill_.add_css_class("kavo-feed-unread-pill");
    header_.append(unreadPill_);
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    // The empty box takes the spare width and so moves the two buttons to the header's far end.
    spacer->set_hexpand(true);
    header_.append(*spacer);
    VornPlainButtonStyle::apply(markAllRead_);
    markAllRead_.set_child(*KavoViewKit::symbol("checkmark.circle", 13, "vorn-text-secondary"));
    markAllRead_.signal_clicked().connect([this] { feed_.editing.markAllRead(); });
    header_.append(markAllRead_);
    VornPlainButtonStyle::apply(clearFeed_);
    clearFeed_.set_child(*KavoViewKit::symbol("trash", 12.5, "vorn-text-secondary"));
    clearFeed_.signal_clicked().connect([this] { feed_.editing.clear(); });
    header_.append(clearFeed_);
    append(header_);
}

void KavoUnifiedFeedDrawerView::buildSearchAndChips() {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 8);
    column->set_margin_start(12);
    column->set_margin_end(12);
    column->set_margin_bottom(10);

    searchBox_.append(*KavoViewKit::symbol("magnifyingglass", 11.5, "vorn-text-muted"));
    search_.set_has_frame(false);
    search_.set_hexpand(true);
    search_.add_css_class("kavo-feed-search");
    search_.signal_changed().connect([this] { feed_.editing.setSearchQuery(search_.get_text()); });
    searchBox_.append(search_);
    VornPlainButtonStyle::apply(clearSearch_);
    clearSearch_.set_child(*KavoViewKit::symbol("xmark.circle.fill", 11.5, "vorn-text-muted"));
    clearSearch_.signal_clicked().connect([this] { feed_.editing.setSearchQuery(""); });
    clearSearch_.set_visible(false);
    searchBox_.append(clearSearch_);
    searchBox_.add_css_class("kavo-feed-search-box");
    column->append(searchBox_);

    chipScroller_.set_child(chipRow_);
    chipRow_.followScrolling(chipScroller_.get_hadjustment());
    column->append(chipScroller_);
    append(*column);
}

void KavoUnifiedFeedDrawerView::buildEmptyState() {
    empty_.set_vexpand(true);
    empty_.set_valign(Gtk::Align::CENTER);
    emptySymbol_ = KavoViewKit::symbol("bell.badge.waveform.fill", 26, "kavo-feed-empty-symbol");
    empty_.append(*emptySymbol_);
    emptyTitle_.add_css_class("kavo-feed-empty-title");
    empty_.append(emptyTitle_);
    // Both wrap to the drawer's width instead of widening it, as long titles in some languages would.
    for (auto* label : {&emptyTitle_, &emptyExplanation_}) {
        vornWrapAtWords(*label);
        label->set_justify(Gtk::Justification::CENTER);
        label->set_margin_start(18);
        label->set_margin_end(18);
        // Asks for a natural width of only one character, so the text has no say in the width; the
        // expansion below then fills what the drawer offers.
        label->set_max_width_chars(1);
        label->set_hexpand(true);
    }
    emptyExplanation_.add_css_class("kavo-feed-empty-explanation");
    empty_.append(emptyExplanation_);
}

void KavoUnifiedFeedDrawerView::refreshTexts() {
    title_.set_text(text("Unified Feed", "Birleşik Akış"));
    VornTooltip::set(markAllRead_, text("Mark All Read", "Tümünü Okundu İşaretle"));
    VornTooltip::set(clearFeed_, text("Clear Feed", "Akışı Temizle"));
    search_.set_placeholder_text(text("Filter notifications…", "Bildirimlerde ara…"));
}

// Picks one of three explanations, for the case that the list shows nothing. The search is tested
// first: with five items in the feed, a query and an active chip, the text speaks of the search.
// Only a feed without items gets the text about having no notifications yet.
void KavoUnifiedFeedDrawerView::refreshEmptyState() {
    const bool feedHoldsItems = !feed_.state.notificationFeed.get().empty();
    if (feedHoldsItems && KavoNotificationFeedRules::searches(feed_.state.feedSearchQuery.get())) {
        emptySymbol_->set_from_icon_name(vornSymbolIconName("magnifyingglass"));
        emptyTitle_.set_text(text("No notifications match your search", "Aramanızla eşleşen bildirim yok"));
        emptyExplanation_.set_text(text("Try other words, or clear the search to see the whole feed.",
                                        "Başka kelimeler deneyin ya da tüm akışı görmek için aramayı temizleyin."));
        return;
    }
    emptySymbol_->set_from_icon_name(vornSymbolIconName("bell.badge.waveform.fill"));
    if (feedHoldsItems) {
        // The chips leave none of the items: unread only with all read, or a service without any.
        emptyTitle_.set_text(text("No notifications match these filters", "Bu filtrelerle eşleşen bildirim yok"));
        emptyExplanation_.set_text(
            text("Choose “All” to see the whole feed.", "Tüm akışı görmek için “Tümü” seçeneğini seçin."));
        return;
    }
    emptyTitle_.set_text(text("No notifications yet", "Henüz bildirim yok"));
    emptyExplanation_.set_text(
        text("Incoming alerts from your active services appear here automatically — click any notification to jump "
             "straight to that chat.",
             "Aktif servislerinizden gelen mesaj bildirimleri burada anında toplanır — tıklayarak doğrudan o sohbete "
             "geçebilirsiniz."));
}

void KavoUnifiedFeedDrawerView::refreshHeader() {
    KavoViewKit::showCount(unreadPill_, feed_.state.unreadCount(), std::numeric_limits<std::int64_t>::max(),
                           listing_.settings.language.get());
}

// Makes the chip and appends it both to the row and to chips_, whose order markActiveChips depends
// on. The caller connects the click. Without a colour the chip has no dot.
Gtk::Button* KavoUnifiedFeedDrawerView::chip(const std::string& title, std::optional<std::uint32_t> dotHex) {
    auto* label = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    if (dotHex) label->append(*dot(colourOf(*dotHex)));
    auto* name = Gtk::make_managed<Gtk::Label>(title);
    name->set_single_line_mode(true);
    label->append(*name);
    // The active look is under the class "on".
    label->add_css_class("kavo-feed-chip");
    auto* button = plainButton(*label);
    chipRow_.append(*button);
    chips_.push_back(button);
    return button;
}

void KavoUnifiedFeedDrawerView::refreshChips() {
    for (auto* button : chips_) chipRow_.remove(*button);
    chips_.clear();
    // This chip and the next must stay first and second, before those of the services.
    chip(text("All", "Tümü"), std::nullopt)->signal_clicked().connect([this] {
        feed_.editing.filterByService(std::nullopt);
        feed_.editing.setUnreadOnly(false);
    });
    chip(text("Unread", "Okunmamış"), std::nullopt)->signal_clicked().connect([this] {
        feed_.editing.setUnreadOnly(!feed_.state.feedUnreadOnly.get());
    });
    for (const auto& service : listing_.serviceList.services.get()) {
        // Copied for the handler, because the list that the service belongs to can be replaced
        // while the chip exists.
        const auto id = service.id;
        chip(service.name, service.accentHex)->signal_clicked().connect([this, id] {
            // A click on the service that is already the filter turns the filter off again.
            const bool same = feed_.state.feedFilterServiceID.get() == id;
            feed_.editing.filterByService(same ? std::nullopt : std::optional(id));
        });
    }
    markActiveChips();
}

void KavoUnifiedFeedDrawerView::markActiveChips() {
    const auto filter = feed_.state.feedFilterServiceID.get();
    const bool unreadOnly = feed_.state.feedUnreadOnly.get();
    const auto& services = listing_.serviceList.services.get();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        // Chip 0 stands for no filter, chip 1 for unread only, and chip i for service i - 2, so
        // chip 3 goes with services.at(1). An empty filter equals no service id. The unread chip
        // and one service chip can be on together, while the first is on only when both are off.
        const bool active = i == 0 ? !filter && !unreadOnly : i == 1 ? unreadOnly : filter == services.at(i - 2).id;
        auto* label = chips_[i]->get_child();
        if (active)
            label->add_css_class("on");
        else
            label->remove_css_class("on");
    }
}

// Rebuilds the list from the present state, either from the top or around the card the user is
// looking at. The steps depend on their order: whatever describes the old list is read before
// shown_, built_ and cardsByID_ are replaced.
void KavoUnifiedFeedDrawerView::refreshList(ListPlace place) {
    const bool hidePreviews = listing_.settings.settings.get().hideNotificationPreviews;
    if (place == ListPlace::kept)
        cardInView_.keepThroughChange(builtCards());
    else
        cardInView_.drop();
    // Cards of unchanged items stay, so a new notification builds one card, not a page of them.
    const auto lastBuilt = built_ > 0 ? std::optional(shown_[built_ - 1].id) : std::nullopt;
    // The old cards wait in previousCards_ with their widgets still in the list. cardFor takes
    // back those it can use again.
    previousCards_ = std::move(cardsByID_);
    cardsByID_.clear();
    // The item does not tell whether its preview was hidden, so cardFor would take such cards for
    // unchanged. They are all dropped here instead.
    if (hidePreviews != hidePreviews_) {
        for (auto& [id, card] : previousCards_) cards_.remove(*card.widget);
        previousCards_.clear();
    }
    // Set before any card is built, since card() reads it to choose the body text.
    hidePreviews_ = hidePreviews;
    shown_ = feed_.state.filteredItems(listing_.serviceList.services.get());
    // Has to come before built_ is reset, because the old count is part of the answer.
    const auto wanted = cardsToKeep(place, lastBuilt);
    // Must be zero before the scroll value is set below. That can run the scroll handler, which
    // may build cards at once; with the old count it would look for a card in the emptied map and
    // throw.
    built_ = 0;
    listScroller_.set_visible(!shown_.empty());
    empty_.set_visible(shown_.empty());
    if (shown_.empty()) refreshEmptyState();
    // With no card held in place, the list starts at its top.
    if (!cardInView_.holding()) listScroller_.get_vadjustment()->set_value(0);
    buildMoreCards(wanted);
    // What is left belongs to items that are gone from the list or lie beyond the cards wanted
    // now. Their widgets are still in the list and have to be taken out.
    for (auto& [id, card] : previousCards_) cards_.remove(*card.widget);
    previousCards_.clear();
    refreshTimesOnceLaidOut();
}

void KavoUnifiedFeedDrawerView::refreshTimesOnceLaidOut() {
    auto clock = get_frame_clock();
    // A widget that is not realized has no frame clock, and then nothing is scheduled. One pending
    // handler is enough for several refreshes before the next layout.
    if (!clock || timesAfterLayout_.connected()) return;
    // After the list's own layout (and the held card's scroll), in the same frame.
    timesAfterLayout_ = clock->signal_layout().connect(
        [this] {
            // Disconnects itself first, so it runs for a single layout and the next refresh can
            // connect again.
            timesAfterLayout_.disconnect();
            timeTicker_.refreshNow();
        },
        true);
}

// Gives the total number of cards to build, at least one page. It may exceed the length of the
// list; buildMoreCards cuts it down.
std::size_t KavoUnifiedFeedDrawerView::cardsToKeep(ListPlace place, const std::optional<VornUUID>& lastBuilt) const {
    if (place != ListPlace::kept) return cardsPerPage;
    // The cards built before stay built, so none leaves from below the others, and a list scrolled
    // further down keeps its end where it was.
    std::size_t kept = built_;
    if (lastBuilt) {
        const auto found = std::find_if(shown_.begin(), shown_.end(),
                                        [&](const KavoNotificationItem& item) { return item.id == *lastBuilt; });
        // Counts up to the old last card in its new position. If 40 cards were built and two new
        // items arrive on top, that card moves from index 39 to 41 and 42 cards are kept.
        if (found != shown_.end()) kept = static_cast<std::size_t>(found - shown_.begin()) + 1;
    }
    // A list resting at its top with no card held has nothing below to preserve, so once it has
    // grown past the limit it goes back to one page. Otherwise each new notification would make it
    // longer for good.
    if (kept > static_cast<std::size_t>(cardsKeptAtTheTop) && listScroller_.get_vadjustment()->get_value() <= 0 &&
        !cardInView_.holding())
        return cardsPerPage;
    return std::max<std::size_t>(kept, cardsPerPage);
}

// True while items are left and less than one view of cards lies below the visible part. With a
// view of 600 and a list of 3000, that begins at a scroll value of 1800. A page size of 0 means
// that the list has no height yet, and building then would tell nothing about how many cards it
// needs.
bool KavoUnifiedFeedDrawerView::wantsMoreCards() const {
    const auto adjustment = listScroller_.get_vadjustment();
    return built_ < shown_.size() && adjustment->get_page_size() > 0 &&
           adjustment->get_value() + 2 * adjustment->get_page_size() >= adjustment->get_upper();
}

void KavoUnifiedFeedDrawerView::buildMoreCardsWhenNearTheEnd() {
    if (wantsMoreCards()) buildMoreCards();
}

// Lists the ids from top to bottom, which the map of cards cannot be asked for.
std::vector<VornUUID> KavoUnifiedFeedDrawerView::builtCards() const {
    std::vector<VornUUID> built;
    built.reserve(built_);
    for (std::size_t i = 0; i < built_; ++i) built.push_back(shown_[i].id);
    return built;
}

// The count is a total, not an addition: with 10 cards built, a count of 42 adds 32. Without one,
// a further page is added. If enough cards exist already, nothing happens.
void KavoUnifiedFeedDrawerView::buildMoreCards(std::optional<std::size_t> count) {
    const auto end = std::min(shown_.size(), count ? *count : built_ + cardsPerPage);
    // New cards go below the last one built. The pointer is null when the list is being built from
    // its start.
    Gtk::Widget* above = built_ > 0 ? cardsByID_.at(shown_[built_ - 1].id).widget : nullptr;
    for (; built_ < end; ++built_) {
        auto* card = cardFor(shown_[built_]);
        cards_.placeBelow(*card, above);
        above = card;
    }
}

// Returns the card for an item, carried over if only the read state changed and newly built
// otherwise, and enters it in cardsByID_. The caller places the widget.
Gtk::Widget* KavoUnifiedFeedDrawerView::cardFor(const KavoNotificationItem& item) {
    // The kept card moves over with its entry, not a copy of its item.
    auto kept = previousCards_.extract(item.id);
    BuiltCard* placed = nullptr;
    auto readAsKept = item;
    // With the kept read state copied in, the comparison below ignores that one field. A card that
    // was unread and is now read still counts as the same and is only repainted.
    if (kept) readAsKept.isRead = kept.mapped().item.isRead;
    // A renamed service's cards differ from their kept ones, so they are made again.
    if (kept && kept.mapped().item == readAsKept) {
        placed = &cardsByID_.insert(std::move(kept)).position->second;
        const bool readChanged = placed->item.isRead != item.isRead;
        // Stored before showReadState, which takes its colours from the card's item. The click
        // handlers read the same entry, so they see the new state too.
        placed->item = item;
        if (readChanged) showReadState(*placed);
        // Its time is rewritten once it is in view: most kept cards lie below the view, pushed down
        // by the new ones, and under traffic every one of them would read a new second each time.
        return placed->widget;
    }
    // The entry has already left previousCards_, so the cleanup in refreshList would not find this
    // widget. It has to be removed here.
    if (kept) cards_.remove(*kept.mapped().widget);
    placed = &cardsByID_.emplace(item.id, card(item)).first->second;
    // The ticker has to hear of a new card's next change, which may come sooner than the one it is
    // waiting for.
    timeTicker_.expectChangeAt(placed->timeChanges);
    return placed->widget;
}

bool KavoUnifiedFeedDrawerView::inView(Gtk::Widget& card) const {
    // Measured by the scroll value rather than by where the list was last drawn, so a card counts as
    // in view as soon as the list scrolls to it.
    const auto adjustment = listScroller_.get_vadjustment();
    // Card positions are measured inside the list, so its top margin is subtracted. With a margin
    // of 10, a scroll value of 100 and a view of 500, the visible range is 90 to 590: a card from
    // 580 to 660 is in view, and one from 20 to 90 is not.
    const double top = adjustment->get_value() - cards_.get_margin_top();
    const auto place = card.get_allocation();
    // A height of 0 belongs to a card that has not been laid out yet; it does not count as in
    // view.
    return place.get_height() > 0 && place.get_y() < top + adjustment->get_page_size() &&
           place.get_y() + place.get_height() > top;
}

// Returns the earliest moment at which a card in view needs a new time, or none if no card is in
// view. The ticker is given this as its answer.
std::optional<KavoRelativeTimeTicker::TimePoint> KavoUnifiedFeedDrawerView::refreshTimesInView(
    KavoRelativeTimeTicker::TimePoint now) {
    std::optional<KavoRelativeTimeTicker::TimePoint> next;
    if (!listScroller_.get_visible()) return next;
    for (auto& [id, card] : cardsByID_) {
        if (!inView(*card.widget)) continue;
        if (timeIsStale(card, now)) showTime(card, now);
        // Read after showTime, which may just have moved this card's next change into the future.
        next = next ? std::min(*next, card.timeChanges) : card.timeChanges;
    }
    return next;
}

// Repaints the ground, edge and dot in place, so the card keeps its widget, its position and the
// focus.
void KavoUnifiedFeedDrawerView::showReadState(BuiltCard& card) {
    const auto [ground, edge] = cardColours(card.item);
    card.widget->paint(ground, edge);
    card.summary->showUnreadDot(unreadDot(card.item));
}

bool KavoUnifiedFeedDrawerView::timeIsStale(const BuiltCard& card, KavoRelativeTimeTicker::TimePoint now) {
    // Once it changed, or when the clock was set back to before it was written.
    return now >= card.timeChanges || now < card.timeWritten;
}

// Writes the time text and records both when it was written and when it will next differ.
// timeIsStale compares against these two, so they must come from the same moment as the text.
void KavoUnifiedFeedDrawerView::showTime(BuiltCard& card, KavoRelativeTimeTicker::TimePoint now) {
    card.summary->showTime(
        VornRelativeTimeFormatter::format(card.item.timestamp, now, listing_.settings.language.get()));
    card.timeWritten = now;
    card.timeChanges = VornRelativeTimeFormatter::nextChange(card.item.timestamp, now);
    // The spoken label is taken from the summary after its time was set, so screen readers hear
    // the same time as is shown. The list of properties has to end with -1.
    gtk_accessible_update_property(GTK_ACCESSIBLE(card.open->gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   card.summary->spokenText().c_str(), -1);
}

// Builds the widgets for one item but neither places nor registers them; cardFor does that with
// the result. The handlers look the item up by id at the click, and at() throws for an unknown id,
// so a card that can be clicked needs its entry in cardsByID_.
KavoUnifiedFeedDrawerView::BuiltCard KavoUnifiedFeedDrawerView::card(const KavoNotificationItem& item) {
    const VornColor itemAccent = colourOf(item.serviceAccentHex);
    const auto [ground, edge] = cardColours(item);
    auto* cardBox = Gtk::make_managed<KavoFeedCard>(ground, edge);

    const auto& services = listing_.serviceList.services.get();
    const auto service = std::find_if(services.begin(), services.end(),
                                      [&item](const KavoServiceInstance& s) { return s.id == item.serviceID; });
    // A notification can outlast its service. Without the service, the symbol and colour stored in
    // the item stand in for the logo.
    Gtk::Widget* logo = service != services.end()
                            ? Gtk::make_managed<KavoServiceLogoView>(service->templateID, service->urlString,
                                                                     service->accentHex, service->symbolName, 15, false)
                            : static_cast<Gtk::Widget*>(KavoViewKit::symbol(item.serviceSymbolName, 10.5, itemAccent));
    std::string body;
    // An item without a body stays without one even when previews are hidden, so the privacy text
    // appears only where there is something to hide.
    if (!item.body.empty())
        body = hidePreviews_ ? text("Preview hidden (Privacy Mode)", "Önizleme gizli (Gizlilik Modu)") : item.body;
    // The time is written below, as it is again whenever it changes.
    auto* content = Gtk::make_managed<KavoFeedCardSummary>(
        *logo,
        KavoFeedCardSummary::Content{item.serviceName, itemAccent, "", item.title, std::move(body), unreadDot(item)});
    auto* open = plainButton(*content);
    open->set_name("feed-card-open");
    // The item as the card shows it when clicked, read or not.
    open->signal_clicked().connect([this, id = item.id] { feed_.actions.jumpToNotification(cardsByID_.at(id).item); });
    cardBox->append(*open);

    auto* draft = Gtk::make_managed<KavoFeedDraftChip>(text("Draft with AI", "AI ile Yanıtla"), accent());
    draft->set_name("feed-card-draft");
    draft->set_halign(Gtk::Align::END);
    draft->signal_clicked().connect([this, id = item.id] { feed_.actions.draftReplyWithAI(cardsByID_.at(id).item); });
    cardBox->append(*draft);

    // Both times start out empty and are filled by showTime on the next line, which needs the
    // summary and the button to exist already.
    BuiltCard built{item, cardBox, content, open, {}, {}};
    showTime(built, feed_.clock.now());
    return built;
}

}  // namespace vorn
