#include "app/Views/KavoMainWindowParts.hpp"

#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/overlay.h>

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

using T = VornGlassTokens;

// A modal sheet with a title and a Done button; Escape, Done and the window's close all dismiss it.
class StandInSheet : public Gtk::Window {
public:
    StandInSheet(Gtk::Window& parent, const std::string& title, VornLanguage language, std::function<void()> dismiss)
        : dismiss_(std::move(dismiss)) {
        set_transient_for(parent);
        set_modal(true);
        set_title(title);
        set_default_size(520, 320);
        auto* overlay = Gtk::make_managed<Gtk::Overlay>();
        overlay->set_child(*Gtk::make_managed<VornGroundBackground>(VornProductPalette::deepCyan));
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 18);
        column->set_margin(24);
        column->append(*KavoViewKit::label(title, 17, 700, T::textPrimary));
        auto* done = Gtk::make_managed<Gtk::Button>(vornText("Done", "Tamam", language));
        VornPrimaryButtonStyle::apply(*done);
        done->set_halign(Gtk::Align::END);
        done->set_valign(Gtk::Align::END);
        done->set_vexpand(true);
        done->signal_clicked().connect([this] { dismiss_(); });
        column->append(*done);
        overlay->add_overlay(*column);
        set_child(*overlay);
        auto keys = Gtk::EventControllerKey::create();
        keys->signal_key_pressed().connect(
            [this](guint key, guint, Gdk::ModifierType) {
                if (key != GDK_KEY_Escape) return false;
                dismiss_();
                return true;
            },
            false);
        add_controller(keys);
        signal_close_request().connect(
            [this] {
                dismiss_();
                return true;
            },
            false);
    }

private:
    std::function<void()> dismiss_;
};

}  // namespace

std::unique_ptr<Gtk::Window> KavoMainWindowParts::makeServiceEditSheet(KavoWorkspaceViewModel& viewModel,
                                                                       const KavoServiceInstance& service,
                                                                       Gtk::Window& parent) {
    const auto language = viewModel.language().get();
    return std::make_unique<StandInSheet>(
        parent, vornText("Edit " + service.name, service.name + " Servisini Düzenle", language), language,
        [&viewModel] { viewModel.dismissServiceEditor(); });
}

std::unique_ptr<Gtk::Window> KavoMainWindowParts::makeSettingsSheet(KavoWorkspaceViewModel& viewModel,
                                                                    Gtk::Window& parent) {
    const auto language = viewModel.language().get();
    return std::make_unique<StandInSheet>(parent, vornText("Settings", "Ayarlar", language), language,
                                          [&viewModel] { viewModel.dismissSettings(); });
}

Gtk::Widget* KavoMainWindowParts::makeAIChatPanel(KavoWorkspaceViewModel& viewModel) {
    auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    panel->set_valign(Gtk::Align::CENTER);
    panel->append(*KavoViewKit::symbol("sparkles", 26, accentColor(VornProductPalette::deepCyan)));
    panel->append(
        *KavoViewKit::label(vornText("AI Chat", "AI Asistan", viewModel.language().get()), 13.5, 600, T::textPrimary));
    return panel;
}

}  // namespace vorn
