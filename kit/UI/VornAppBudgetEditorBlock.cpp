/*
 * Lets the user edit an app's daily and monthly spending caps in a folding panel. Typing goes from
 * the entries into state_, and a click on save or clear hands state_ a callback that passes the
 * change to the credits store. Both state_ and the store signal show(), which redraws the chevron,
 * fields, message and buttons from their current values, so the handlers change no widget
 * themselves. The filling_ flag keeps text written by show() from being taken for typing.
 */
#include "kit/UI/VornAppBudgetEditorBlock.hpp"

#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassInputField.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {

namespace {

// Puts a caption above an entry that the caller owns. The box and the caption are managed and go
// with their parent, while the field is a member of the block and is just placed here.
Gtk::Widget* capField(const std::string& caption, Gtk::Entry& field, const std::string& placeholder) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 3);
    box->set_hexpand(true);
    box->append(*vornMakeTextLabel(caption, "vorn-budget-field-caption"));
    field.set_placeholder_text(placeholder);
    vornGlassInputField(field, "vorn-budget-field");
    box->append(field);
    return box;
}

}  // namespace

VornAppBudgetEditorBlock::VornAppBudgetEditorBlock(std::shared_ptr<VornCreditsAccountStore> store,
                                                   VornLanguage language)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 8), store_(std::move(store)), language_(language) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    auto* label = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    chevron_.set_pixel_size(10);
    label->append(chevron_);
    auto* title = vornMakeTextLabel(t("App Spending Caps", "Uygulama Harcama Limitleri"), "vorn-budget-title");
    title->set_hexpand(true);
    label->append(*title);
    hint_.add_css_class("vorn-budget-hint");
    label->append(hint_);
    toggle_.set_child(*label);
    VornPlainButtonStyle::apply(toggle_);
    // The caps are read from the store at the moment of the click, not when the block was built.
    // Without a budget both arrive as empty optionals, the same as for a budget with no caps.
    toggle_.signal_clicked().connect([this] {
        const auto budget = store_->currentAppBudget();
        state_.toggle(budget ? budget->dailyLimitCredits : std::nullopt,
                      budget ? budget->monthlyLimitCredits : std::nullopt);
    });
    append(toggle_);

    panel_.add_css_class("vorn-credits-panel");
    auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    fields->append(*capField(t("Daily Cap (cr)", "Günlük Limit (kr)"), daily_, t("Unlimited", "Limitsiz")));
    fields->append(*capField(t("Monthly Cap (cr)", "Aylık Limit (kr)"), monthly_, t("Unlimited", "Limitsiz")));
    panel_.append(*fields);
    // The set_text() calls in show() emit this signal too; without the check a redraw would write
    // back into state_ as if the user had typed.
    daily_.signal_changed().connect([this] {
        if (!filling_) state_.setDailyLimitText(daily_.get_text());
    });
    monthly_.signal_changed().connect([this] {
        if (!filling_) state_.setMonthlyLimitText(monthly_.get_text());
    });
    message_.set_xalign(0);
    vornWrapAtWords(message_);
    message_.add_css_class("vorn-outcome-message");
    panel_.append(message_);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* saveLabel = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    saveLabel->append(saving_);
    saveLabel->append(*Gtk::make_managed<Gtk::Label>(t("Save Caps", "Limitleri Kaydet")));
    save_.set_child(*saveLabel);
    VornPrimaryButtonStyle::apply(save_);
    save_.signal_clicked().connect([this] {
        // The store is captured by value, so the callback holds its own reference and doesn't
        // reach through the block. `done` travels on to the store, which reports success or
        // failure through it.
        state_.saveCaps(
            [store = store_](std::optional<double> daily, std::optional<double> monthly,
                             std::function<void(bool)> done) {
                store->saveAppBudget(std::nullopt, daily, monthly, std::nullopt, std::move(done));
            },
            language_);
    });
    clear_.set_label(t("Clear", "Kaldır"));
    VornGlassButtonStyle::apply(clear_, false);
    clear_.signal_clicked().connect([this] {
        state_.clearCaps(
            [store = store_](std::function<void(bool)> done) { store->deleteAppBudget(std::nullopt, std::move(done)); },
            language_);
    });
    buttons->append(save_);
    buttons->append(clear_);
    panel_.append(*buttons);
    append(panel_);

    stateConnection_ = state_.state().signalChanged().connect([this](const auto&) { show(); });
    storeConnection_ = store_->state().signalChanged().connect([this](const auto&) { show(); });
    // Nothing has signalled yet, so the first drawing is asked for directly.
    show();
}

void VornAppBudgetEditorBlock::show() {
    const auto& editor = state_.state().get();
    const bool open = editor.isExpanded;
    chevron_.set_from_icon_name(vornSymbolIconName(open ? "chevron.down" : "chevron.right"));
    hint_.set_text(open ? vornText("Hide", "Gizle", language_) : vornText("Edit", "Düzenle", language_));
    panel_.set_visible(open);
    filling_ = true;
    // Compared first because set_text() replaces the contents and disturbs the cursor. When the
    // user has typed 50 and the state already holds "50", the field is left alone.
    if (daily_.get_text().raw() != editor.dailyLimitText) daily_.set_text(editor.dailyLimitText);
    if (monthly_.get_text().raw() != editor.monthlyLimitText) monthly_.set_text(editor.monthlyLimitText);
    filling_ = false;
    // An error takes precedence over the notice of a save; with neither, the label is emptied and
    // hidden.
    const auto& text = editor.validationError ? editor.validationError : editor.savedNotice;
    message_.set_visible(text.has_value());
    message_.set_text(text.value_or(""));
    if (editor.validationError) {
        message_.add_css_class("failed");
    } else {
        message_.remove_css_class("failed");
    }
    // Save and clear are both off while the store is saving, so neither can be started from here
    // on top of a running save.
    const bool busy = store_->state().get().isSavingBudget;
    save_.set_sensitive(!busy);
    saving_.set_visible(busy);
    saving_.set_spinning(busy);
    // The budget has to be tested before its limits are read; with none there is nothing to clear
    // and the button stays hidden.
    const auto budget = store_->currentAppBudget();
    clear_.set_visible(budget &&
                       VornBudgetEditorUIState::offersClear(budget->dailyLimitCredits, budget->monthlyLimitCredits));
    clear_.set_sensitive(!busy);
}

}  // namespace vorn
