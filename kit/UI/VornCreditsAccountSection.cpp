/*
 * Draws the account part of the AI settings as a card with three stacked slots: header, body and
 * error. show() runs at construction, on each signal from the store and after a click on the
 * limits row. Each run replaces the header and the error, but the body is swapped just when the
 * connected state changes. Within a connected body the live slot is refilled on each run while the
 * editor slot is kept, so a refreshed balance doesn't wipe half-typed caps. Whether the editor is
 * open is read from the settings state passed in, not kept here.
 */
#include "kit/UI/VornCreditsAccountSection.hpp"

#include "kit/Cloud/VornCreditsBalanceTexts.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornAppBudgetEditorBlock.hpp"
#include "kit/UI/VornAppBudgetSummaryBlock.hpp"
#include "kit/UI/VornCreditsAuthBlock.hpp"
#include "kit/UI/VornCreditsLook.hpp"
#include "kit/UI/VornStatusDot.hpp"
#include "kit/UI/VornTextStyle.hpp"

#include <fmt/format.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

namespace vorn {

using Section = VornAIUnifiedSettingsUIState::Section;

VornCreditsAccountSection::VornCreditsAccountSection(std::shared_ptr<VornCreditsAccountStore> store,
                                                     VornAIUnifiedSettingsUIState& uiState, VornColor accent,
                                                     VornLanguage language)
    : store_(std::move(store)), uiState_(uiState), accent_(accent), language_(language) {
    set_hexpand(true);
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-credits-account-card");
    card->set_hexpand(true);
    card->append(column_);
    append(*card);
    column_.append(headerSlot_);
    column_.append(bodySlot_);
    column_.append(errorSlot_);
    storeConnection_ = store_->state().signalChanged().connect([this](const auto&) { show(); });
    show();
}

void VornCreditsAccountSection::show() {
    const auto& state = store_->state().get();
    // Being signed in is not enough: until the profile is there, the section keeps the
    // not-connected layout.
    connected_ = state.isSignedIn && state.profile.has_value();
    while (Gtk::Widget* child = headerSlot_.get_first_child()) headerSlot_.remove(*child);
    headerSlot_.append(*header());
    // shownLayout_ starts empty, and an empty optional differs from both true and false, so the
    // first run builds a body. Later runs enter here when the value flips, such as false to true
    // after a sign-in.
    if (shownLayout_ != connected_) {
        shownLayout_ = connected_;
        // These two slots are members, while the body around them is a managed box. They are taken
        // out before the old body is dropped, so that connectedBody() can append them to a new
        // one. On the first run they have no parent, the cast gives null and nothing is removed.
        for (Gtk::Box* slot : {&liveSlot_, &editorSlot_}) {
            if (auto* parent = dynamic_cast<Gtk::Box*>(slot->get_parent())) parent->remove(*slot);
        }
        // A new connection opens a fresh editor.
        while (Gtk::Widget* child = editorSlot_.get_first_child()) editorSlot_.remove(*child);
        while (Gtk::Widget* child = bodySlot_.get_first_child()) bodySlot_.remove(*child);
        bodySlot_.append(*(connected_ ? connectedBody() : notConnectedBody()));
    }
    // When not connected this part is skipped; liveSlot_ then has no parent, so whatever it still
    // holds isn't shown, and it is emptied on the next connected run.
    if (connected_) {
        // The balance and the spending follow the store; the editor keeps its own state.
        while (Gtk::Widget* child = liveSlot_.get_first_child()) liveSlot_.remove(*child);
        const VornCreditsBalance balance = *VornCreditsLook::balance(*store_);
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
        auto* figures = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 3);
        figures->append(*VornCreditsLook::amountsRow(balance, language_, "vorn-credits-account-amounts"));
        if (balance.email && !balance.email->empty())
            figures->append(*vornMakeTextLabel(*balance.email, "vorn-credits-account-email"));
        figures->set_hexpand(true);
        row->append(*figures);
        const auto t = [this](std::string_view en, std::string_view tr) { return vornText(en, tr, language_); };
        auto* links = Gtk::make_managed<VornFlowBox>(6, 6);
        auto* topUp = Gtk::make_managed<Gtk::Button>(t("Top Up ↗", "Kredi Yükle ↗"));
        VornPrimaryButtonStyle::apply(*topUp);
        topUp->signal_clicked().connect([this] { store_->openTopUpPage(language_); });
        auto* spending = Gtk::make_managed<Gtk::Button>(t("Spending ↗", "Harcama Özeti ↗"));
        VornGlassButtonStyle::apply(*spending, false);
        spending->signal_clicked().connect([this] { store_->openBudgetsPage(language_); });
        auto* signOut = Gtk::make_managed<Gtk::Button>(t("Sign Out", "Çıkış"));
        VornGlassButtonStyle::apply(*signOut, false);
        // Captures the store and not the section, because the handler needs nothing else.
        signOut->signal_clicked().connect([store = store_] { store->signOut(); });
        links->append(*topUp);
        links->append(*spending);
        links->append(*signOut);
        row->append(*links);
        liveSlot_.append(*row);
        const auto warnings = store_->budgetWarnings();
        const auto budget = store_->currentAppBudget();
        // Either one is enough for the summary: it copes with a missing budget by showing a note,
        // and with no warnings by leaving out the list.
        if (!warnings.empty() || budget) {
            liveSlot_.append(*Gtk::make_managed<Gtk::Separator>());
            liveSlot_.append(
                *Gtk::make_managed<VornAppBudgetSummaryBlock>(store_->currentAppName(), budget, warnings, language_));
        }
        auto* limits = Gtk::make_managed<Gtk::Button>();
        auto* limitsLabel = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
        auto* chevron = Gtk::make_managed<Gtk::Image>();
        const bool editorOpen = uiState_.state().get().isExpanded(Section::budgetEditor);
        chevron->set_from_icon_name(vornSymbolIconName(editorOpen ? "chevron.down" : "chevron.right"));
        chevron->set_pixel_size(9);
        limitsLabel->append(*chevron);
        limitsLabel->append(
            *vornMakeTextLabel(t("Spending limits & low-balance alerts", "Harcama limiti ve düşük bakiye uyarısı"),
                               "vorn-credits-limits-caption"));
        limits->set_child(*limitsLabel);
        VornPlainButtonStyle::apply(*limits);
        // The section listens to the store but not to the settings state, so the toggle alone
        // would redraw nothing here; show() then turns the chevron and adds or removes the editor.
        limits->signal_clicked().connect([this] {
            uiState_.toggle(Section::budgetEditor);
            show();
        });
        liveSlot_.append(*limits);
        // The slot's child is the record of whether an editor exists. One in place is left alone,
        // so repeated runs keep its text. Closing removes the managed block together with its
        // state, and opening again makes a new one.
        const bool editorShown = editorSlot_.get_first_child() != nullptr;
        if (editorOpen && !editorShown) {
            editorSlot_.append(*Gtk::make_managed<VornAppBudgetEditorBlock>(store_, language_));
        } else if (!editorOpen && editorShown) {
            editorSlot_.remove(*editorSlot_.get_first_child());
        }
    }
    while (Gtk::Widget* child = errorSlot_.get_first_child()) errorSlot_.remove(*child);
    // A null row means there is no error to show, and the slot stays empty.
    if (Gtk::Widget* error = VornCreditsLook::errorRow(*store_, language_, "vorn-credits-account-error"))
        errorSlot_.append(*error);
    // Hidden when empty, because a visible empty slot would still take the column's spacing of 12.
    errorSlot_.set_visible(errorSlot_.get_first_child() != nullptr);
}

// Made anew on each run of show(), so the dot's colour, the spinner and the button's state need no
// updating in place.
Gtk::Widget* VornCreditsAccountSection::header() {
    const auto t = [this](std::string_view en, std::string_view tr) { return vornText(en, tr, language_); };
    const auto& state = store_->state().get();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    row->append(*Gtk::make_managed<VornStatusDot>(9, VornCreditsLook::statusColour(store_->healthStatus())));
    auto* title = vornMakeTextLabel(t("1. Quillmere Account (Easiest Way)", "1. Quillmere Hesabı (En Kolay Yol)"),
                                    "vorn-settings-section-title");
    title->set_hexpand(true);
    row->append(*title);
    // This goes by the sign-in alone, not by connected_. A signed-in account whose profile is
    // missing therefore gets the Refresh button above the not-connected body.
    if (state.isSignedIn) {
        auto* refresh = Gtk::make_managed<Gtk::Button>();
        if (state.isRefreshing) {
            auto* spinner = Gtk::make_managed<Gtk::Spinner>();
            spinner->start();
            refresh->set_child(*spinner);
        } else {
            refresh->set_child(*vornMakeSymbolLabel("arrow.clockwise", t("Refresh", "Yenile")));
        }
        VornGlassButtonStyle::apply(*refresh, false);
        // Off while a refresh runs, so that clicks don't pile up further requests; the next signal
        // from the store rebuilds the button.
        refresh->set_sensitive(!state.isRefreshing);
        refresh->signal_clicked().connect([store = store_] { store->refresh(); });
        row->append(*refresh);
    } else {
        row->append(
            *Gtk::make_managed<VornCapsuleLabel>(t("Not connected", "Bağlı değil"), "vorn-credits-not-connected"));
    }
    return row;
}

// A widget can have one parent at a time, so both slots must be detached before this is called;
// show() sees to that.
Gtk::Widget* VornCreditsAccountSection::connectedBody() {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    body->append(liveSlot_);
    body->append(editorSlot_);
    return body;
}

// Unlike the connected body this one is built whole and then left alone until the layout flips, so
// the sign-in block inside it keeps its open options and typed code while the store changes.
Gtk::Widget* VornCreditsAccountSection::notConnectedBody() {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    auto* pitch = vornMakeTextLabel(
        vornText("Use all AI models right away with one account — no API keys or technical setup needed.",
                 "API anahtarı veya teknik kurulum gerekmeden tek hesapla tüm AI modellerini hemen kullanın.",
                 language_),
        "vorn-credits-pitch");
    vornWrapAtWords(*pitch);
    body->append(*pitch);
    body->append(*Gtk::make_managed<VornCreditsAuthBlock>(store_, accent_, language_));
    return body;
}

}  // namespace vorn
