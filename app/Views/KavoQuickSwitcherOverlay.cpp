/*
 * Shows a search field over a list of matching services and quick actions, and turns typing,
 * clicks and keys into calls on the model. The constructor builds the fixed widgets once; the rows
 * are thrown away and rebuilt by showResults on a new query or a change in the listing.
 * Submitting, choosing a service and closing are left to the model, while quick actions bring
 * their own callbacks. GTK asks placePanel for the panel's rectangle during layout, apart from the
 * flow of the query.
 */
#include "app/Views/KavoQuickSwitcherOverlay.hpp"

#include <algorithm>

#include <gtkmm/gestureclick.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornShortcutLabel.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

constexpr int panelWidth = 520;
// Used twice, and both uses need the same number: the scroller stops growing at it, and placePanel
// takes it as the height of a full list. If they differed, the panel would not be placed by its
// real full size.
constexpr int resultListMaxHeight = 380;
// Room kept below the panel: a full panel sits this far above the middle, twice as far from the bottom.
constexpr int roomBelow = 80;

// The switch has no default: accent, like a value outside the enumerators, leaves it for the last
// return, so each path gives a class name.
const char* tintClass(KavoQuickActionItem::Tint tint) {
    switch (tint) {
        case KavoQuickActionItem::Tint::warning:
            return "vorn-warning";
        case KavoQuickActionItem::Tint::textPrimary:
            return "vorn-text-primary";
        case KavoQuickActionItem::Tint::accent:
            break;
    }
    return "vorn-accent";
}

}  // namespace

KavoQuickSwitcherOverlay::KavoQuickSwitcherOverlay(const KavoQuickSwitcherModel::Needs& workspace)
    : listing_(workspace.listing), model_(workspace) {
    backdrop_.add_css_class("kavo-switcher-backdrop");
    backdrop_.set_hexpand(true);
    backdrop_.set_vexpand(true);
    // The gesture sits on the backdrop alone. The panel is its sibling in the overlay, not its
    // child, so a click inside the panel does not bubble up to it and close the palette.
    auto backdropClick = Gtk::GestureClick::create();
    backdropClick->signal_released().connect([this](int, double, double) { model_.close(); });
    backdrop_.add_controller(backdropClick);
    set_child(backdrop_);

    // A least width only; -1 leaves the height to the content.
    panel_.set_size_request(panelWidth, -1);
    panel_.add_css_class("kavo-switcher-panel");
    add_overlay(panel_);
    // The false puts this handler ahead of the overlay's own, which would otherwise answer first
    // from the alignment and end the emission.
    signal_get_child_position().connect(sigc::mem_fun(*this, &KavoQuickSwitcherOverlay::placePanel), false);

    searchRow_.add_css_class("kavo-switcher-search-row");
    searchRow_.append(*KavoViewKit::symbol("magnifyingglass", 15, "vorn-accent"));
    searchField_.set_has_frame(false);
    searchField_.set_hexpand(true);
    searchField_.add_css_class("kavo-switcher-search");
    searchField_.signal_changed().connect([this] { showResults(); });
    // Enter hands over the text as typed, not a shown row; what to do with it is the model's
    // decision.
    searchField_.signal_activate().connect([this] { model_.submit(searchField_.get_text().raw()); });
    searchRow_.append(searchField_);

    VornPlainButtonStyle::apply(keyCap_);
    auto* keyCapLabel = KavoViewKit::label("ESC", "kavo-switcher-key-cap-text");
    keyCapLabel->add_css_class("kavo-switcher-key-cap");
    keyCap_.set_child(*keyCapLabel);
    keyCap_.set_valign(Gtk::Align::CENTER);
    keyCap_.signal_clicked().connect([this] { model_.close(); });
    // The key cap carries the cancel shortcut: Escape closes wherever the focus is in the window.
    auto cancel = Gtk::ShortcutController::create();
    cancel->set_scope(Gtk::ShortcutScope::GLOBAL);
    cancel->add_shortcut(
        Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape, Gdk::ModifierType()),
                              Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                  model_.close();
                                  // True marks the key as handled, so Escape goes no further.
                                  return true;
                              })));
    keyCap_.add_controller(cancel);
    searchRow_.append(keyCap_);
    panel_.append(searchRow_);

    panel_.append(*KavoViewKit::divider(false, "kavo-switcher-divider"));

    results_.add_css_class("kavo-switcher-results");
    scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    // The list takes its natural height while it is short; past the maximum set next it scrolls.
    scroller_.set_propagate_natural_height(true);
    scroller_.set_max_content_height(resultListMaxHeight);
    scroller_.set_child(results_);
    panel_.append(scroller_);

    // The platform does not move the focus into a newly shown field; a palette is typed into at once.
    searchField_.signal_map().connect([this] { searchField_.grab_focus(); });

    // Ignores the value a signal passes, because both calls read the current state anew.
    const auto redraw = [this](const auto&) {
        showPlaceholder();
        showResults();
    };
    // Held in the class's last member, which C++ destroys first, so the connections go before the
    // widgets and the model that their handlers use.
    connections_.push_back(listing_.serviceList.services.signalChanged().connect(redraw));
    connections_.push_back(listing_.runtime.runtimeStates.signalChanged().connect(redraw));
    connections_.push_back(listing_.settings.settings.signalChanged().connect(redraw));
    connections_.push_back(listing_.settings.language.signalChanged().connect(redraw));
    // The first fill, made without waiting for a change.
    showPlaceholder();
    showResults();
}

// Gives GTK the panel's rectangle within the overlay; false for another child leaves that one to
// the default placement. The width is settled first, because the height is measured for that
// width.
bool KavoQuickSwitcherOverlay::placePanel(Gtk::Widget* child, Gdk::Rectangle& place) {
    if (child != &panel_) return false;
    int minimum = 0, natural = 0, ignored = -1;
    panel_.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
    // Never under the minimum, which the size request keeps at 520 or more, even in a narrower
    // window. A larger natural width is used up to the overlay's own.
    const int width = std::max(minimum, std::min(natural, get_width()));
    panel_.measure(Gtk::Orientation::VERTICAL, width, minimum, natural, ignored, ignored);
    int listMinimum = 0, listNatural = 0;
    // The panel's natural height already includes the list's, so the list is measured alone to
    // swap its part for the full height below.
    scroller_.measure(Gtk::Orientation::VERTICAL, -1, listMinimum, listNatural, ignored, ignored);
    // The top is where the panel would start with its list at full height, whatever the list holds now, so
    // the field stays under the user's eyes while typing narrows the list; only the bottom edge moves.
    const int fullHeight = natural - listNatural + resultListMaxHeight;
    // With an overlay 800 high, a natural height of 160 and a list of 100 in it, fullHeight is 160
    // - 100 + 380 = 440 and top is (800 - 80 - 440) / 2 = 140, which leaves 220 below a full
    // panel. In an overlay 400 high the sum is negative and the panel starts at 0.
    const int top = std::max(0, (get_height() - roomBelow - fullHeight) / 2);
    place.set_x((get_width() - width) / 2);
    place.set_y(top);
    place.set_width(width);
    // The real height, not fullHeight: a natural 160 stays 160. A panel that would pass the bottom
    // is held to the room under top, though not below its minimum.
    place.set_height(std::max(minimum, std::min(natural, get_height() - top)));
    return true;
}

void KavoQuickSwitcherOverlay::showPlaceholder() {
    searchField_.set_placeholder_text(
        vornText("Jump to a service or action…", "Servis veya eyleme geç…", listing_.settings.language.get()));
}

void KavoQuickSwitcherOverlay::showResults() {
    while (auto* child = results_.get_first_child()) results_.remove(*child);
    // Copies the string; a reference would point into the temporary that get_text returns.
    const auto query = searchField_.get_text().raw();
    const auto language = listing_.settings.language.get();

    // A section gets its header only with at least one match, so a query that matches nothing
    // leaves the list empty.
    if (const auto services = model_.matchingServices(query); !services.empty()) {
        sectionHeader(vornText("SERVICES", "SERVİSLER", language));
        for (const auto& service : services) {
            const auto row = model_.serviceRowValues(service);
            // A copy, since the row's callback outlives the local list that service refers into.
            const auto id = service.id;
            switcherRow(&service, service.symbolName, nullptr, service.name, row.subtitle, row.badge, row.badgeStyle,
                        [this, id] { model_.chooseService(id); });
        }
    }
    // Not const, so that each item's action can be moved into its row.
    if (auto actions = model_.matchingActions(query); !actions.empty()) {
        sectionHeader(vornText("QUICK ACTIONS", "HIZLI EYLEMLER", language));
        for (auto& item : actions) {
            // The shortcut takes the place of the subtitle, which shows only for an action without
            // one.
            const auto hint = item.shortcut.empty() ? item.subtitle : VornShortcutLabel::of(item.shortcut);
            switcherRow(nullptr, item.symbol, tintClass(item.tint), item.title, hint, std::nullopt, {},
                        std::move(item.action));
        }
    }
}

// Appends to the end of the list, as switcherRow does, so it has to be called before the rows of
// its section.
void KavoQuickSwitcherOverlay::sectionHeader(const std::string& text) {
    auto* header = KavoViewKit::label(text, "kavo-switcher-section-title");
    header->set_halign(Gtk::Align::START);
    header->set_margin_start(8);
    header->set_margin_end(8);
    header->set_margin_top(6);
    header->set_margin_bottom(2);
    results_.append(*header);
}

// Appends one clickable row. A non-null service gives the row its logo and leaves symbol and
// symbolClass unread; with null those two make the icon.
void KavoQuickSwitcherOverlay::switcherRow(const KavoServiceInstance* service, const std::string& symbol,
                                           const char* symbolClass, const std::string& title,
                                           const std::string& subtitle, const std::optional<std::string>& badge,
                                           const KavoSidebarRailPresentation::PillStyle& badgeStyle,
                                           std::function<void()> action) {
    auto* row = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*row);
    row->set_hexpand(true);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    content->add_css_class("kavo-switcher-row-content");
    content->add_css_class("kavo-switcher-row");

    if (service) {
        auto* logo = Gtk::make_managed<KavoServiceLogoView>(service->templateID, service->urlString, service->accentHex,
                                                            service->symbolName, 22, false);
        logo->set_valign(Gtk::Align::CENTER);
        content->append(*logo);
    } else {
        auto* image = KavoViewKit::symbol(symbol, 14, symbolClass);
        // Symbols narrower than 24 still take that width, so the titles of the action rows start
        // at the same place.
        image->set_size_request(24, -1);
        content->append(*image);
    }
    auto* titleLabel = KavoViewKit::label(title, "kavo-switcher-row-title");
    // Takes the spare width, which pushes the badge and the subtitle to the row's end; a title too
    // long for its room is cut with an ellipsis.
    titleLabel->set_hexpand(true);
    titleLabel->set_halign(Gtk::Align::START);
    titleLabel->set_ellipsize(Pango::EllipsizeMode::END);
    content->append(*titleLabel);
    // The pill is painted with the service's accent, so a badge without a service is not drawn.
    if (badge && service) {
        auto* pill = KavoViewKit::label(*badge, "kavo-switcher-badge-text");
        pill->set_valign(Gtk::Align::CENTER);
        pill->add_css_class("kavo-switcher-badge");
        KavoViewKit::paintPill(*pill, badgeStyle, service->accentHex);
        content->append(*pill);
    }
    // A service's state or a shortcut as GTK names its keys in the interface language ("مهار+N"): words, which the
    // code face would draw spaced and unjoined in Arabic and Persian.
    auto* subtitleLabel = KavoViewKit::label(subtitle, "kavo-switcher-row-subtitle");
    content->append(*subtitleLabel);

    row->set_child(*content);
    row->signal_clicked().connect(std::move(action));
    results_.append(*row);
}

}  // namespace vorn
