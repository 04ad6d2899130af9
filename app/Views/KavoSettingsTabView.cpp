#include "app/Views/KavoSettingsTabView.hpp"

#include <glibmm/main.h>

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoFormKit.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

KavoSettingsTabView::KavoSettingsTabView(KavoWorkspaceViewModel& viewModel)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 14), viewModel_(viewModel) {
    set_margin(18);
    connections_.push_back(
        viewModel_.language().signalChanged().connect([this](const VornLanguage&) { scheduleRebuild(); }));
    connections_.push_back(viewModel_.settings().signalChanged().connect([this](const KavoSettings&) { refresh(); }));
}

KavoSettingsTabView::~KavoSettingsTabView() {
    for (auto& connection : connections_) connection.disconnect();
    pendingRebuild_.disconnect();
}

void KavoSettingsTabView::rebuild() {
    refreshers_.clear();
    while (auto* child = get_first_child()) remove(*child);
    build();
}

void KavoSettingsTabView::scheduleRebuild() {
    if (pendingRebuild_.connected()) return;
    pendingRebuild_ = Glib::signal_idle().connect([this] {
        rebuild();
        return false;
    });
}

void KavoSettingsTabView::refresh() {
    for (const auto& refresher : refreshers_) refresher();
    settingsChanged();
}

std::string KavoSettingsTabView::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, viewModel_.language().get());
}

const KavoSettings& KavoSettingsTabView::settings() const { return viewModel_.settings().get(); }

void KavoSettingsTabView::bind(std::function<void()> refresh) {
    refresh();
    refreshers_.push_back(std::move(refresh));
}

Gtk::Widget* KavoSettingsTabView::settingSwitch(const std::string& title, bool KavoSettings::*field, double size) {
    auto* row = KavoFormKit::switchRow(title, settings().*field, size, [this, field](bool on) {
        viewModel_.updateSettings([field, on](KavoSettings& s) { s.*field = on; });
    });
    bind([this, row, field] { KavoFormKit::showSwitch(*row, settings().*field); });
    return row;
}

Gtk::Box* KavoSettingsTabView::card(int spacing, double padding) {
    return Gtk::make_managed<VornGlassCard>(padding, 14, Gtk::Orientation::VERTICAL, spacing);
}

}  // namespace vorn
