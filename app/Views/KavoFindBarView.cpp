/*
 * Builds the find bar and keeps it in step with the find model. The controls only call the model,
 * and the model's signals come back to the show methods, which read its current values and set the
 * widgets. The constructor connects those signals first and then runs each show method once, since
 * a signal reports changes and not the value already there.
 */
#include "app/Views/KavoFindBarView.hpp"

#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {}  // namespace

KavoFindBarView::KavoFindBarView(KavoFindInPage& findInPage, const Published<VornLanguage>& language)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 8), findInPage_(findInPage), language_(language) {
    add_css_class("kavo-find-bar");
    set_halign(Gtk::Align::END);
    set_valign(Gtk::Align::START);

    append(*KavoViewKit::symbol("magnifyingglass", 12, "vorn-accent"));

    field_.set_has_frame(false);
    // A small natural width, so the fixed 190 points decide.
    field_.set_width_chars(1);
    field_.set_max_width_chars(1);
    field_.set_size_request(190, -1);
    field_.add_css_class("kavo-find-field");
    // Each edit goes to the model, whose query signal leads back to showQuery(); the texts are
    // equal by then, so the round trip ends there.
    field_.signal_changed().connect([this] { findInPage_.setFindQuery(field_.get_text().raw()); });
    field_.signal_activate().connect([this] { findInPage_.performFind(false); });
    // Enter goes to the next match, which the field's own activation does; Shift+Enter to the one before.
    auto previous = Gtk::ShortcutController::create();
    // The main, keypad and ISO Enter keys have key values of their own and a trigger matches one,
    // so each gets its own shortcut.
    for (const auto key : {GDK_KEY_Return, GDK_KEY_KP_Enter, GDK_KEY_ISO_Enter})
        previous->add_shortcut(
            Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(key, Gdk::ModifierType::SHIFT_MASK),
                                  Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                      findInPage_.performFind(true);
                                      // True marks the key as handled, so it goes no further.
                                      return true;
                                  })));
    field_.add_controller(previous);
    append(field_);

    noMatch_.add_css_class("kavo-find-no-match");
    // A stack asks for the room of its largest page by default, which is how the empty page comes
    // to be as wide as the note.
    result_.add(noResult_);
    result_.add(noMatch_);
    append(result_);

    VornPlainButtonStyle::apply(caseToggle_);
    caseLabel_.add_css_class("kavo-find-case");
    caseToggle_.set_child(caseLabel_);
    caseToggle_.set_valign(Gtk::Align::CENTER);
    // The option is switched before the search, so the search runs with the new setting.
    caseToggle_.signal_clicked().connect([this] {
        findInPage_.toggleFindCaseSensitive();
        findInPage_.performFind(false);
    });
    append(caseToggle_);

    // iconButton() also appends, so the order of these three calls is the order in the bar.
    iconButton("chevron.up", 11.5, true)->signal_clicked().connect([this] { findInPage_.performFind(true); });
    iconButton("chevron.down", 11.5, true)->signal_clicked().connect([this] { findInPage_.performFind(false); });
    iconButton("xmark", 11, false)->signal_clicked().connect([this] { findInPage_.closeFindBar(); });

    // Escape anywhere in the window closes the bar, but only while it is shown; otherwise the key
    // goes on to whoever else wants it.
    auto escape = Gtk::ShortcutController::create();
    // Global scope lets the shortcut act whichever widget of the window has the focus.
    escape->set_scope(Gtk::ShortcutScope::GLOBAL);
    escape->add_shortcut(
        Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape, Gdk::ModifierType()),
                              Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                  if (!findInPage_.showFindBar().get()) return false;
                                  findInPage_.closeFindBar();
                                  return true;
                              })));
    add_controller(escape);

    // The note depends on the query as well as on the result, so a new query refreshes both.
    connections_.push_back(findInPage_.findQuery().signalChanged().connect([this](const std::string&) {
        showQuery();
        showResult();
    }));
    connections_.push_back(
        findInPage_.findMatchFound().signalChanged().connect([this](const std::optional<bool>&) { showResult(); }));
    connections_.push_back(findInPage_.findCaseSensitive().signalChanged().connect([this](bool) { showCaseOption(); }));
    connections_.push_back(language_.signalChanged().connect([this](const VornLanguage&) { showTexts(); }));
    showQuery();
    showResult();
    showCaseOption();
    showTexts();
}

// The button comes back already appended and owned by the bar; the caller only connects its click.
Gtk::Button* KavoFindBarView::iconButton(const std::string& symbol, double size, bool glass) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    if (glass)
        VornGlassButtonStyle::apply(*button, false);
    else
        VornPlainButtonStyle::apply(*button);
    button->set_child(*KavoViewKit::symbol(symbol, size, glass ? "vorn-text-primary" : "vorn-text-secondary"));
    button->add_css_class("kavo-find-icon-button");
    button->set_valign(Gtk::Align::CENTER);
    append(*button);
    return button;
}

// Needed for queries set from elsewhere than the field. Setting the text fires the field's changed
// signal, which hands the same text back to the model.
void KavoFindBarView::showQuery() {
    // Typing already holds the text: setting it again would move the cursor.
    if (field_.get_text().raw() != findInPage_.findQuery().get()) field_.set_text(findInPage_.findQuery().get());
}

// The result has three states: none yet, found and not found. Only an explicit false with a query
// shows the note; false with an empty query, or no result at all, shows the empty page.
void KavoFindBarView::showResult() {
    // The untrimmed query counts: a field of line breaks alone is not empty.
    const bool noMatch =
        findInPage_.findMatchFound().get() == std::optional(false) && !findInPage_.findQuery().get().empty();
    // The two pages have different types, so one is cast to their common base for the conditional
    // to compile.
    result_.set_visible_child(noMatch ? static_cast<Gtk::Widget&>(noMatch_) : noResult_);
}

void KavoFindBarView::showCaseOption() {
    if (findInPage_.findCaseSensitive().get())
        caseLabel_.add_css_class("on");
    else
        caseLabel_.remove_css_class("on");
}

// Holds every text here that depends on the language; a new one belongs here too, or it would stay
// in the old language after a switch.
void KavoFindBarView::showTexts() {
    const auto language = language_.get();
    field_.set_placeholder_text(vornText("Find in page…", "Sayfada ara…", language));
    noMatch_.set_text(vornText("No match", "Bulunamadı", language));
    VornTooltip::set(caseToggle_, vornText("Match Case", "Büyük/Küçük Harf Eşleştir", language));
}

}  // namespace vorn
