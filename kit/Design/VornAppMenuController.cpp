/*
 * Turns the configured menu model into a GMenu whose command entries each point at a numbered
 * action on the application. A refresh first boils the current titles and states down to a string
 * and stops if it equals the last one; otherwise the old actions and menu contents are dropped and
 * everything is built again into the same top-level menu object. Configured items, Settings and
 * feedback go through `appendBound`, which asks their conditions again at the click; the other
 * built-in commands go through `appendStandard`. Edit commands are passed on to the focused widget
 * unless an override takes them.
 */
#include "kit/Design/VornAppMenuController.hpp"

#include <gtkmm/editable.h>
#include <gtkmm/text.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

VornAppMenuController::VornAppMenuController(Glib::RefPtr<Gtk::Application> application, Configuration configuration)
    : application_(std::move(application)), configuration_(std::move(configuration)), mainMenu_(Gio::Menu::create()) {
    // The saved fingerprint starts empty while a fresh one holds at least the File and Settings
    // labels, so this first call is sure to build.
    refresh();
}

std::string VornAppMenuController::text(const char* english, const char* turkish) const {
    // The language is asked for on every call, so a rebuild picks up a change; `language` must be
    // set, as calling an empty std::function throws.
    return vornText(english, turkish, configuration_.language());
}

void VornAppMenuController::clearActions() {
    for (const auto& name : actionNames_) {
        application_->remove_action(name);
        // Shortcuts are kept under the action's full name, apart from the action itself, so
        // removing the action alone would leave them for the next action of that number.
        application_->unset_accels_for_action("app." + name);
    }
    actionNames_.clear();
    bindings_.clear();
    // Numbers restart only after the old actions are gone, since names such as vorn-menu-0 are
    // then used again.
    nextActionNumber_ = 0;
}

namespace {

// Writes the elements in menu order, so a change of title, state or order changes the text: a
// visible, enabled item titled Open gives `Open|ev`, a hidden, disabled one `Open|dh`. An unset
// check counts as enabled or visible, as it does when the menu is built.
void describe(const std::vector<VornMenuElement>& elements, std::string& out) {
    for (const auto& element : elements) {
        if (const auto* item = std::get_if<VornMenuItem>(&element.value)) {
            out += item->title();
            out += (!item->isEnabled || item->isEnabled()) ? "|e" : "|d";
            out += (item->isHidden && item->isHidden()) ? "h\n" : "v\n";
        } else if (const auto* divider = std::get_if<VornMenuDivider>(&element.value)) {
            out += (divider->isHidden && divider->isHidden()) ? "-h\n" : "-\n";
        } else if (const auto* submenu = std::get_if<VornMenuSubmenu>(&element.value)) {
            // The opening and closing marks keep nesting apart: an item inside a submenu reads
            // differently from the same item after it.
            out += ">" + submenu->title() + "\n";
            describe(submenu->items(), out);
            out += "<\n";
        }
    }
}

// GTK's popover menus give each submenu a page named after its label and drop that page only when
// the submenu's own item goes, not when an enclosing menu or section does: emptied from the inside
// out, a shown menu loses every page with its item, and the next build finds no old "Language".
void emptyFromTheInside(const Glib::RefPtr<Gio::Menu>& menu) {
    for (int i = 0; i < menu->get_n_items(); ++i)
        for (const auto link : {Gio::MenuModel::Link::SECTION, Gio::MenuModel::Link::SUBMENU})
            if (auto inner = std::dynamic_pointer_cast<Gio::Menu>(menu->get_item_link(i, link)))
                emptyFromTheInside(inner);
    menu->remove_all();
}

}  // namespace

std::string VornAppMenuController::fingerprint() const {
    // These two labels stand for the language of the built-in titles: when it changes from English
    // to Turkish, `File` becomes `Dosya` and the menus are rebuilt.
    std::string out = text("File", "Dosya") + text("Settings…", "Ayarlar…") + "\n";
    if (configuration_.windowsMayOpen) out += configuration_.windowsMayOpen() ? "windows|e\n" : "windows|d\n";
    if (configuration_.settingsTitle) out += configuration_.settingsTitle() + "\n";
    describe(configuration_.fileMenuItems, out);
    for (const auto& menu : configuration_.customMenus) {
        out += "#" + menu.title() + "\n";
        describe(menu.elements, out);
    }
    return out;
}

void VornAppMenuController::refresh() {
    auto current = fingerprint();
    if (current == lastFingerprint_) return;
    lastFingerprint_ = std::move(current);
    // Order matters: the old actions go before the builders below hand out the same names again,
    // and the menu is emptied in place because holders of `mainMenu()` keep the same object.
    clearActions();
    emptyFromTheInside(mainMenu_);
    mainMenu_->append_submenu(configuration_.appName, applicationMenu());
    if (!configuration_.fileMenuItems.empty())
        mainMenu_->append_submenu(text("File", "Dosya"), buildMenu(configuration_.fileMenuItems));
    mainMenu_->append_submenu(text("Edit", "Düzen"), editMenu());
    for (const auto& menu : configuration_.customMenus)
        mainMenu_->append_submenu(menu.title(), buildMenu(menu.elements));
    mainMenu_->append_submenu(text("Window", "Pencere"), windowMenu());
}

bool VornAppMenuController::textHasFocus() const {
    auto* window = application_->get_active_window();
    if (!window) return false;
    // An entry's focus rests on the Gtk::Text inside it, so that type covers entries too; with
    // nothing focused both casts give null and the answer is false.
    auto* focus = window->get_focus();
    return dynamic_cast<Gtk::Text*>(focus) != nullptr || dynamic_cast<Gtk::TextView*>(focus) != nullptr;
}

// Items gather in `section` until a visible divider closes it. Open, divider, divider, Close gives
// two sections of one item each, since an empty section is never added; a hidden divider leaves
// its neighbours in one section.
Glib::RefPtr<Gio::Menu> VornAppMenuController::buildMenu(const std::vector<VornMenuElement>& elements) {
    auto menu = Gio::Menu::create();
    auto section = Gio::Menu::create();
    for (const auto& element : elements) {
        if (const auto* item = std::get_if<VornMenuItem>(&element.value)) {
            if (item->isHidden && item->isHidden()) continue;
            appendBound(section, *item);
        } else if (const auto* divider = std::get_if<VornMenuDivider>(&element.value)) {
            if (divider->isHidden && divider->isHidden()) continue;
            if (section->get_n_items() > 0) menu->append_section(section);
            // A new object is needed: a section already added is linked, not copied, so further
            // items would land above the divider.
            section = Gio::Menu::create();
        } else if (const auto* submenu = std::get_if<VornMenuSubmenu>(&element.value)) {
            appendSubmenu(section, *submenu);
        }
    }
    if (section->get_n_items() > 0) menu->append_section(section);
    return menu;
}

void VornAppMenuController::appendBound(const Glib::RefPtr<Gio::Menu>& section, const VornMenuItem& item) {
    const std::string name = "vorn-menu-" + std::to_string(nextActionNumber_++);
    auto action = Gio::SimpleAction::create(name);
    action->signal_activate().connect([this, name](const Glib::VariantBase&) {
        // A binding found at the moment of the click, so a refresh in between is harmless.
        const auto it = bindings_.find(name);
        if (it == bindings_.end()) return;
        const auto& bound = it->second.item;
        // Both conditions are asked again here because the action's enabled flag dates from the
        // last build.
        if (bound.skipWhenEditingText && textHasFocus()) return;
        if (bound.isEnabled && !bound.isEnabled()) return;
        // Runs a copy: the action may lead to `refresh()`, which erases this binding and would
        // destroy the function while it runs.
        if (auto run = bound.action) run();
    });
    const bool enabled = !(item.skipWhenEditingText && textHasFocus()) && (!item.isEnabled || item.isEnabled());
    action->set_enabled(enabled);
    application_->add_action(action);
    actionNames_.push_back(name);
    bindings_.emplace(name, Binding{item, action});
    auto entry = Gio::MenuItem::create(item.title(), "app." + name);
    const auto triggers = vornAcceleratorTriggers(item.keyEquivalent, item.modifiers);
    if (!triggers.empty()) {
        // The attribute only labels the entry with the first trigger; the call after it makes all
        // the triggers work as keys.
        entry->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(triggers.front()));
        application_->set_accels_for_action("app." + name,
                                            std::vector<Glib::ustring>(triggers.begin(), triggers.end()));
    }
    section->append_item(entry);
}

void VornAppMenuController::appendStandard(const Glib::RefPtr<Gio::Menu>& section, const std::string& title,
                                           const std::string& accel, std::function<void()> activate,
                                           bool registerAccel) {
    // Shares the counter with `appendBound`, so the two kinds never get the same name. No binding
    // is stored, as the signal handler owns the function itself.
    const std::string name = "vorn-menu-" + std::to_string(nextActionNumber_++);
    auto action = Gio::SimpleAction::create(name);
    action->signal_activate().connect([activate = std::move(activate)](const Glib::VariantBase&) { activate(); });
    application_->add_action(action);
    actionNames_.push_back(name);
    auto entry = Gio::MenuItem::create(title, "app." + name);
    if (!accel.empty()) {
        entry->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(accel));
        // Without registration the key is shown but not claimed, which leaves the press to the
        // focused widget's own bindings.
        if (registerAccel) application_->set_accels_for_action("app." + name, {accel});
    }
    section->append_item(entry);
}

void VornAppMenuController::appendSubmenu(const Glib::RefPtr<Gio::Menu>& section, const VornMenuSubmenu& submenu) {
    // `buildMenu` and this method call each other, one level per nested submenu; `items()` is
    // evaluated anew at each build.
    section->append_submenu(submenu.title(), buildMenu(submenu.items()));
}

void VornAppMenuController::sendFeedback() {
    if (configuration_.onSendFeedback) {
        configuration_.onSendFeedback();
        return;
    }
    VornFeedbackService::openInBrowser(configuration_.appName, VornAppVersion::current("1.0.0", "100"),
                                       VornFeedbackKind::feature, configuration_.language(), std::nullopt);
}

void VornAppMenuController::forwardToFocus(const char* actionName) {
    auto* window = application_->get_active_window();
    if (!window) return;
    // GTK looks for the action on the focused widget and then up through its parents; where none
    // has it, nothing happens.
    if (auto* focus = window->get_focus()) focus->activate_action(actionName);
}

Glib::RefPtr<Gio::Menu> VornAppMenuController::applicationMenu() {
    auto menu = Gio::Menu::create();
    if (configuration_.onOpenSettings) {
        auto settings = Gio::Menu::create();
        const auto title =
            configuration_.settingsTitle ? configuration_.settingsTitle() : text("Settings…", "Ayarlar…");
        appendBound(settings, VornMenuItem{[title] { return title; },
                                           ",",
                                           VornKeyModifiers::command,
                                           configuration_.windowsMayOpen,
                                           {},
                                           false,
                                           configuration_.onOpenSettings});
        menu->append_section(settings);
    }
    auto feedback = Gio::Menu::create();
    appendBound(feedback,
                VornMenuItem{[this] { return text("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…"); },
                             "",
                             VornKeyModifiers::none,
                             configuration_.windowsMayOpen,
                             {},
                             false,
                             [this] { sendFeedback(); }});
    menu->append_section(feedback);
    auto windows = Gio::Menu::create();
    const auto& app = configuration_.appName;
    appendStandard(
        windows, text(("Hide " + app).c_str(), (app + " Uygulamasını Gizle").c_str()), "<Control>h",
        [this] {
            if (auto* window = application_->get_active_window()) window->set_visible(false);
        },
        true);
    menu->append_section(windows);
    auto quit = Gio::Menu::create();
    appendStandard(
        quit, text(("Quit " + app).c_str(), (app + " Uygulamasından Çık").c_str()), "<Control>q",
        [this] {
            if (configuration_.onQuit) configuration_.onQuit();
        },
        true);
    menu->append_section(quit);
    return menu;
}

Glib::RefPtr<Gio::Menu> VornAppMenuController::editMenu() {
    auto menu = Gio::Menu::create();
    const auto& overrides = configuration_.editOverrides;
    // The standard commands go to the focused widget, which keeps its own key bindings; an
    // override replaces a command except while text has the focus.
    auto command = [this](const char* actionName, const std::function<void()>& override) {
        return [this, actionName, override] {
            if (override && !textHasFocus())
                override();
            else
                forwardToFocus(actionName);
        };
    };
    auto history = Gio::Menu::create();
    appendStandard(history, text("Undo", "Geri Al"), "<Control>z",
                   command("text.undo", overrides ? overrides->undo : nullptr), false);
    appendStandard(history, text("Redo", "Yinele"), "<Control><Shift>z",
                   command("text.redo", overrides ? overrides->redo : nullptr), false);
    menu->append_section(history);
    auto clipboard = Gio::Menu::create();
    appendStandard(clipboard, text("Cut", "Kes"), "<Control>x",
                   command("clipboard.cut", overrides ? overrides->cut : nullptr), false);
    appendStandard(clipboard, text("Copy", "Kopyala"), "<Control>c",
                   command("clipboard.copy", overrides ? overrides->copy : nullptr), false);
    appendStandard(clipboard, text("Paste", "Yapıştır"), "<Control>v",
                   command("clipboard.paste", overrides ? overrides->paste : nullptr), false);
    // No widget command stands behind this one, so it exists only with an override, which runs
    // whatever has the focus; its key is registered with the application.
    if (overrides && overrides->duplicate)
        appendStandard(clipboard, text("Duplicate", "Çoğalt"), "<Control>d", overrides->duplicate, true);
    appendStandard(clipboard, text("Select All", "Tümünü Seç"), "<Control>a",
                   command("selection.select-all", overrides ? overrides->selectAll : nullptr), false);
    menu->append_section(clipboard);
    return menu;
}

Glib::RefPtr<Gio::Menu> VornAppMenuController::windowMenu() {
    auto menu = Gio::Menu::create();
    auto window = Gio::Menu::create();
    appendStandard(
        window, text("Minimize", "Küçült"), "<Control>m",
        [this] {
            if (auto* w = application_->get_active_window()) w->minimize();
        },
        true);
    appendStandard(
        window, text("Close Window", "Pencereyi Kapat"),
        vornAcceleratorName(configuration_.closeWindowKeyEquivalent, configuration_.closeWindowModifiers),
        [this] {
            if (auto* w = application_->get_active_window()) w->close();
        },
        true);
    menu->append_section(window);
    auto front = Gio::Menu::create();
    appendStandard(
        front, text("Bring All to Front", "Tümünü Öne Getir"), "",
        [this] {
            // `get_windows()` returns its own vector, so presenting, which changes GTK's focus
            // order, does not disturb the loop. Hidden windows are shown as well.
            for (auto* w : application_->get_windows()) w->present();
        },
        false);
    menu->append_section(front);
    return menu;
}

}  // namespace vorn
