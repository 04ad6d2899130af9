#include "app/Views/KavoPrivacyLockView.hpp"

#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Design/VornUnifiedTitlebar.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

constexpr KavoPrivacyUnlockProblem everyProblem[] = {KavoPrivacyUnlockProblem::noPasswordTyped,
                                                     KavoPrivacyUnlockProblem::wrongPassword,
                                                     KavoPrivacyUnlockProblem::passwordCannotBeChecked};

std::string problemText(KavoPrivacyUnlockProblem problem, VornLanguage language) {
    switch (problem) {
        case KavoPrivacyUnlockProblem::noPasswordTyped:
            return vornText("Type your login password", "Giriş parolanızı yazın", language);
        case KavoPrivacyUnlockProblem::wrongPassword:
            return vornText("Wrong password", "Yanlış parola", language);
        case KavoPrivacyUnlockProblem::passwordCannotBeChecked:
            break;
    }
    return vornText("Your password cannot be checked on this system", "Parolanız bu sistemde doğrulanamıyor", language);
}

}  // namespace

KavoPrivacyLockView::KavoPrivacyLockView(KavoPrivacyUnlocking& unlocking, const Published<VornLanguage>& language)
    : Gtk::Box(Gtk::Orientation::VERTICAL), unlocking_(unlocking), language_(language) {
    set_hexpand(true);
    set_vexpand(true);
    add_css_class("kavo-privacy-lock");

    // The screen covers the header, and with it the window's own buttons: on a desktop that leaves them to the
    // window, a locked window is still closed, minimised and moved from a strip of its own in their place.
    auto* windowStrip =
        Gtk::make_managed<VornUnifiedHeaderBar>(KavoHeaderBarView::height, KavoHeaderBarView::trailingPadding,
                                                KavoHeaderBarView::verticalPadding, "kavo-privacy-lock-strip");
    VornLayoutDirection::applyTree(*windowStrip, Gtk::TextDirection::LTR);
    append(*windowStrip);

    auto* card = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 18);
    card->set_halign(Gtk::Align::CENTER);
    card->set_valign(Gtk::Align::CENTER);
    card->set_vexpand(true);
    card->add_css_class("kavo-privacy-card");
    card->add_css_class("kavo-privacy-lock-card");

    auto* mark = Gtk::make_managed<VornBrandMark>(56, VornBrandMarkStyle::app(VornAppIdentity::vornKavo));
    mark->set_halign(Gtk::Align::CENTER);
    card->append(*mark);
    card->append(*KavoViewKit::symbol("lock.shield.fill", 28, "vorn-accent"));
    title_.add_css_class("kavo-privacy-title");
    card->append(title_);
    explanation_.add_css_class("kavo-privacy-explanation");
    vornWrapAtWords(explanation_);
    explanation_.set_justify(Gtk::Justification::CENTER);
    // About 380 points of 13-point text: long texts grow the card in height, not in width.
    explanation_.set_max_width_chars(50);
    card->append(explanation_);

    // gtkmm 4.8 has no wrapper for the password entry's activate signal.
    g_signal_connect(password_.gobj(), "activate",
                     G_CALLBACK(ExceptionBarrier::guardedLambda<"lock-view">(
                         [](GtkPasswordEntry*, gpointer view) { static_cast<KavoPrivacyLockView*>(view)->unlock(); })),
                     this);
    // What the user types makes the last attempt's problem old news; the field's own emptying does not.
    password_.signal_changed().connect([this] {
        if (!emptying_) unlocking_.privacyPasswordEdited();
    });
    card->append(password_);
    problems_.add(noProblem_);
    for (const auto problem : everyProblem) {
        auto* label = Gtk::make_managed<Gtk::Label>();
        label->add_css_class("vorn-warning");
        vornWrapAtWords(*label);
        label->set_justify(Gtk::Justification::CENTER);
        label->set_max_width_chars(50);
        label->set_valign(Gtk::Align::START);
        problems_.add(*label);
        problemLabels_[problem] = label;
    }
    card->append(problems_);

    VornPrimaryButtonStyle::apply(unlock_);
    unlock_.set_halign(Gtk::Align::CENTER);
    unlock_.set_margin_top(4);
    unlock_.signal_clicked().connect([this] { unlock(); });
    card->append(unlock_);
    append(*card);

    languageConnection_ = language_.signalChanged().connect([this](const VornLanguage&) { showTexts(); });
    problemConnection_ = unlocking_.privacyUnlockProblem().signalChanged().connect(
        [this](const std::optional<KavoPrivacyUnlockProblem>&) { showProblem(); });
    showTexts();
}

void KavoPrivacyLockView::showTexts() {
    const auto language = language_.get();
    title_.set_text(vornText("VornKavo is Locked", "VornKavo Kilitli", language));
    explanation_.set_text(vornText(
        "Your chats and notifications are hidden. Authenticate with your login password to resume.",
        "Sohbetleriniz ve bildirimleriniz gizlendi. Devam etmek için giriş parolanızla kilidi açın.", language));
    password_.property_placeholder_text() = unlocking_.privacyUnlockReason();
    for (const auto& [problem, label] : problemLabels_) label->set_text(problemText(problem, language));
    unlock_.set_child(
        *vornMakeSymbolLabel("touchid", vornText("Unlock with Password", "Parola ile Kilidi Aç", language)));
    showProblem();
}

const Gtk::Label* KavoPrivacyLockView::shownProblem() const {
    const auto* shown = problems_.get_visible_child();
    return shown != &noProblem_ && problems_.is_drawable() ? dynamic_cast<const Gtk::Label*>(shown) : nullptr;
}

void KavoPrivacyLockView::showProblem() {
    const auto& problem = unlocking_.privacyUnlockProblem().get();
    problems_.set_visible_child(problem ? static_cast<Gtk::Widget&>(*problemLabels_.at(*problem)) : noProblem_);
}

void KavoPrivacyLockView::unlock() {
    // Read straight from the entry's own buffer, which GTK keeps out of swap and wipes when emptied.
    auto* editable = GTK_EDITABLE(password_.gobj());
    unlocking_.unlockPrivacyWithBiometrics(KavoOwnerPassword(gtk_editable_get_text(editable)));
    emptying_ = true;
    gtk_editable_set_text(editable, "");
    emptying_ = false;
    // After a click on the button, the next try is typed straight away.
    password_.grab_focus();
}

}  // namespace vorn
