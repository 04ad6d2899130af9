#include "kit/Design/VornLanguageMenu.hpp"

#include <giomm/menuitem.h>
#include <giomm/simpleactiongroup.h>
#include <glibmm/variant.h>

#include "kit/Design/VornTextLanguage.hpp"

namespace vorn {
namespace {

Glib::RefPtr<Gio::MenuItem> entry(const std::string& label, const std::string& target) {
    auto item = Gio::MenuItem::create(label, "");
    item->set_action_and_target(VornLanguageMenu::actionName, Glib::Variant<Glib::ustring>::create(target));
    return item;
}

}  // namespace

void VornLanguageMenu::keepListLanguage(Gtk::MenuButton& button) {
    // Each entry names a language in that language beside its English name: no one language fits
    // the list, and English keeps the English names free of the interface language's letter forms.
    VornTextLanguage::keep(button, "en");
}

VornLanguageMenu::VornLanguageMenu(Gtk::Widget& owner, VornLanguage language,
                                   VornLanguagePickerState::OnSelect onSelect)
    : language_(language), onSelect_(std::move(onSelect)), menu_(Gio::Menu::create()) {
    auto system = Gio::Menu::create();
    system->append_item(
        entry(VornLanguagePickerState::systemMenuLabel(language_), std::string(VornLanguagePickerState::systemTarget)));
    auto languages = Gio::Menu::create();
    for (const auto& choice : VornLanguagePickerState::languageEntries(language_))
        languages->append_item(entry(choice.label, choice.target));
    // Sections draw the divider between the follow-system entry and the languages.
    menu_->append_section(system);
    menu_->append_section(languages);

    action_ = Gio::SimpleAction::create_radio_string("choose", state_.selectedTarget(language_));
    action_->signal_activate().connect([this](const Glib::VariantBase& parameter) {
        choose(Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(parameter).get());
    });
    auto group = Gio::SimpleActionGroup::create();
    group->add_action(action_);
    owner.insert_action_group("vorn-language", group);
}

void VornLanguageMenu::attachTo(Gtk::MenuButton& button) const {
    button.set_menu_model(menu_);
    keepListLanguage(button);
    // The menu button draws through the plain button inside it.
    if (auto* inner = button.get_first_child()) inner->add_css_class("vorn-glass-button");
}

std::string VornLanguageMenu::markedTarget() const {
    Glib::ustring state;
    action_->get_state(state);
    return state;
}

std::string VornLanguageMenu::selectedLabel() const {
    return VornLanguagePickerState::labelFor(state_.selectedTarget(language_), language_);
}

void VornLanguageMenu::syncFromDefaults() {
    if (state_.syncFromDefaults()) markSelection();
}

void VornLanguageMenu::choose(const std::string& target) {
    // The host may take this view down when it adopts the language, so the callback comes last.
    auto onSelect = onSelect_;
    state_.select(target, [this, &onSelect](const VornLanguageSelection& chosen) {
        language_ = chosen.resolvedLanguage();
        markSelection();
        if (onSelect) onSelect(chosen);
    });
}

void VornLanguageMenu::markSelection() {
    action_->change_state(Glib::Variant<Glib::ustring>::create(state_.selectedTarget(language_)));
    selectionChanged_.emit();
}

}  // namespace vorn
