/*
 * Fills a fixed-width column with two tab buttons, a divider and one body, and keeps them in step
 * with the language, the settings and the notification feed. A click only asks the right panel for
 * a mode; the widgets here change when the settings' own signal calls refreshTabs and refreshBody.
 * Both compare the wanted state with what is shown and return early if nothing differs. feedCount_
 * points into the feed tab's content, so it is made again with each rebuild of the tabs.
 */
#include "app/Views/KavoRightDrawerView.hpp"

#include "app/Views/KavoMainWindowParts.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// Gives `tab` its symbol and title; returns the row that holds them.
Gtk::Box* showTab(Gtk::Button& tab, const std::string& symbolName, const std::string& title, bool active) {
    const char* colour = active ? "vorn-dark-text" : "vorn-text-secondary";
    auto* label = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    label->set_halign(Gtk::Align::CENTER);
    label->append(*KavoViewKit::symbol(symbolName, 11.5, colour));
    auto* text = KavoViewKit::label(title, "kavo-drawer-tab-title");
    text->add_css_class(colour);
    if (active) text->add_css_class("active");
    // The tabs share the drawer's width evenly; a long title shortens rather than widen the drawer.
    text->set_ellipsize(Pango::EllipsizeMode::END);
    label->append(*text);
    auto* background = Gtk::make_managed<Gtk::Box>();
    background->set_hexpand(true);
    background->append(*label);
    // Expanding takes up the tab's whole width, and the centre alignment set above then puts
    // symbol and title in its middle.
    label->set_hexpand(true);
    background->add_css_class("kavo-drawer-tab");
    if (active) background->add_css_class("active");
    // The new child replaces the tab's former content, whose managed widgets go with it. A pointer
    // kept into that content, as feedCount_ is, must be set again before its next use.
    tab.set_child(*background);
    return label;
}

}  // namespace

KavoRightDrawerView::KavoRightDrawerView(const Needs& workspace) : VornFixedWidthBin(width), workspace_(workspace) {
    set_hexpand(false);
    set_overflow(Gtk::Overflow::HIDDEN);
    for (auto* tab : {&feedTab_, &aiChatTab_}) {
        VornPlainButtonStyle::apply(*tab);
        tab->set_hexpand(true);
        tabs_.append(*tab);
    }
    tabs_.set_homogeneous(true);
    tabs_.add_css_class("kavo-drawer-tabs");
    feedTab_.signal_clicked().connect(
        [this] { workspace_.panels.rightPanel.showRightPanel(KavoRightPanelMode::feed); });
    aiChatTab_.signal_clicked().connect(
        [this] { workspace_.panels.rightPanel.showRightPanel(KavoRightPanelMode::aiChat); });
    column_.append(tabs_);
    column_.append(*KavoViewKit::divider(false, "kavo-separator"));
    setChild(column_);

    // The language changes only the tabs' key; refreshBody goes by the panel mode alone, so it is
    // not called here.
    connections_.push_back(workspace_.feedDrawer.listing.settings.language.signalChanged().connect(
        [this](const auto&) { refreshTabs(); }));
    // A notification changes only the feed tab's count.
    connections_.push_back(workspace_.feedDrawer.feed.state.notificationFeed.signalChanged().connect(
        [this](const auto&) { refreshFeedCount(); }));
    // This fires for a change of any setting, so both calls rely on their early returns to leave
    // the widgets alone when the mode is the same.
    connections_.push_back(workspace_.feedDrawer.listing.settings.settings.signalChanged().connect([this](const auto&) {
        refreshTabs();
        refreshBody();
    }));
    // tabsKey_ is still empty here and a key never is, so this first call builds the tabs and sets
    // feedCount_.
    refreshTabs();
    refreshBody();
}

void KavoRightDrawerView::refreshTabs() {
    const auto language = workspace_.feedDrawer.listing.settings.language.get();
    const auto mode = workspace_.feedDrawer.listing.settings.settings.get().rightPanelMode;
    // The key is the language's raw value and a sign for the mode: "tr" gives "tr+" with the feed
    // active and "tr-" otherwise. Whatever else the tabs come to depend on has to join the key, or
    // a change of it is not shown.
    const auto key = std::string(language.rawValue()) + (mode == KavoRightPanelMode::feed ? "+" : "-");
    if (key == tabsKey_) return;
    tabsKey_ = key;
    const bool feedActive = mode == KavoRightPanelMode::feed;
    auto* feedRow = showTab(feedTab_, "tray.2.fill", vornText("Feed", "Akış", language), feedActive);
    // The former capsule left with the tab's old content, so a new one is added behind the title
    // and filled at once.
    feedCount_ = KavoViewKit::countCapsule();
    feedCount_->add_css_class("kavo-drawer-feed-count");
    if (feedActive) feedCount_->add_css_class("active");
    feedRow->append(*feedCount_);
    refreshFeedCount();
    showTab(aiChatTab_, "sparkles", vornText("AI Chat", "AI Asistan", language), mode == KavoRightPanelMode::aiChat);
}

// Uses feedCount_ unchecked, so refreshTabs must have run before.
void KavoRightDrawerView::refreshFeedCount() {
    KavoViewKit::showCount(*feedCount_, workspace_.feedDrawer.feed.state.unreadCount(), 99,
                           workspace_.feedDrawer.listing.settings.language.get());
}

void KavoRightDrawerView::refreshBody() {
    const bool wantsFeed =
        workspace_.feedDrawer.listing.settings.settings.get().rightPanelMode == KavoRightPanelMode::feed;
    // Without the test of body_, a first call in chat mode would stop here: no feed is wanted and
    // none exists, which looks like a match.
    if (body_ && wantsFeed == (feed_ != nullptr)) return;
    // The feed is managed, so removing it from the column lets it go; feed_ is cleared at once and
    // a later switch builds a new view.
    if (feed_) column_.remove(*feed_);
    feed_ = nullptr;
    if (wantsFeed) {
        feed_ = Gtk::make_managed<KavoUnifiedFeedDrawerView>(workspace_.feedDrawer);
        feed_->set_vexpand(true);
        column_.append(*feed_);
    } else if (!aiChat_) {
        aiChat_ = KavoMainWindowParts::makeAIChatPanel(workspace_.assistant);
        aiChat_->set_vexpand(true);
        column_.append(*aiChat_);
    }
    // The chat stays while the feed is shown, so that its reader finds their place again.
    if (aiChat_) aiChat_->set_visible(!wantsFeed);
    body_ = wantsFeed ? static_cast<Gtk::Widget*>(feed_) : aiChat_;
}

}  // namespace vorn
