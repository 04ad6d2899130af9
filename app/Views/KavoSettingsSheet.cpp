/*
 * Builds the settings window once as a fixed frame of three holders and refills them with fresh
 * widgets whenever the tab or the language changes. A tab change runs through select(): the UI
 * state records the tab and answers with a sampler action, apply() hands that to the telemetry
 * model, and then rail and body are made anew. Widgets read the language and the selected tab only
 * while being built, so the state has to be updated before any rebuild. Memory sampling also stops
 * when the window is unmapped or destroyed.
 */
#include "app/Views/KavoSettingsSheet.hpp"

#include <gtkmm/scrolledwindow.h>

#include "app/Views/KavoFormKit.hpp"
#include "app/Views/KavoSettingsAIAgentTab.hpp"
#include "app/Views/KavoSettingsGeneralTab.hpp"
#include "app/Views/KavoSettingsLanguageCLITab.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Design/VornVersionAndLogsView.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

namespace vorn {
namespace {

// Shared by the header's capsule and the version and logs view, so both show the same version.
VornAppVersion shownVersion() { return VornAppVersion::current("1.0.0", "100"); }

// Horizontal scrolling is off, so the content's minimum width counts towards the window's, while a
// tall tab scrolls vertically instead of stretching the sheet.
Gtk::Widget* scrolling(Gtk::Widget& content) {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller->set_vexpand(true);
    scroller->set_child(content);
    return scroller;
}

}  // namespace

KavoSettingsSheet::KavoSettingsSheet(const Needs& workspace, Gtk::Window& parent, Services services)
    : KavoSheetWindow(parent, width, height),
      workspace_(workspace),
      agentBrowser_(services.agentBrowser),
      modelCatalog_(std::move(services.modelCatalog)),
      credits_(std::move(services.credits)),
      trayHostAvailable_(services.trayHostAvailable),
      uiState_(KavoSettingsTabs::initialTab(workspace.host.settingsInitialTab().get())),
      telemetry_(services.memory, services.scheduler) {
    // The holders stay in place for the sheet's whole life; later rebuilds replace only their
    // children, so the layout around them is never touched again.
    column_.append(headerHolder_);
    column_.append(*KavoViewKit::divider(false, "kavo-separator"));
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL);
    body->set_vexpand(true);
    railHolder_.set_size_request(railWidth, -1);
    // Set explicitly because the tab titles ask to expand, and GTK passes that wish up to parents
    // that have no setting of their own. Without it the rail would share the spare width with the
    // body.
    railHolder_.set_hexpand(false);
    railHolder_.add_css_class("kavo-settings-rail");
    body->append(railHolder_);
    body->append(*KavoViewKit::divider(true, "kavo-separator"));
    bodyHolder_.set_hexpand(true);
    body->append(bodyHolder_);
    column_.append(*body);
    setContent(column_);

    // Only the header and rail are redrawn here for every tab. Tabs derived from
    // KavoSettingsTabView listen to the language themselves and rebuild their own content.
    languageConnection_ = workspace_.settings.state.language.signalChanged().connect([this](const VornLanguage&) {
        rebuildFrame();
        // The version and logs view takes its language when made.
        if (uiState_.selectedTab() == KavoSettingsTab::versionLogs) select(KavoSettingsTab::versionLogs);
    });
    rebuildFrame();
    // Fills the still empty body and passes on the sampler action for the opening tab. It redraws
    // the rail a second time, which is harmless since both draws read the same state.
    select(uiState_.selectedTab());
    signal_unmap().connect([this] { telemetry_.stopSampling(); });
}

// Runs before the members are destroyed, so the telemetry model is still whole when it is told to
// stop.
KavoSettingsSheet::~KavoSettingsSheet() { telemetry_.stopSampling(); }

// An action that is neither start nor stop leaves the sampler as it is.
void KavoSettingsSheet::apply(KavoSettingsUIState::SamplerAction action) {
    using Action = KavoSettingsUIState::SamplerAction;
    if (action == Action::start) telemetry_.startSampling();
    if (action == Action::stop) telemetry_.stopSampling();
}

// Does not close the window itself but asks the host to end the presentation. The header's close
// button and the privacy tab both come through here.
void KavoSettingsSheet::dismiss() { workspace_.host.dismissSettings(); }

// Redraws everything around the body: window title, header and rail. The body is left alone, so a
// control in the open tab is not destroyed by this call.
void KavoSettingsSheet::rebuildFrame() {
    set_title(vornText("VornKavo Settings", "VornKavo Ayarları", workspace_.settings.state.language.get()));
    while (auto* child = headerHolder_.get_first_child()) headerHolder_.remove(*child);
    headerHolder_.append(*headerBar());
    while (auto* child = railHolder_.get_first_child()) railHolder_.remove(*child);
    railHolder_.append(*tabRail());
}

Gtk::Widget* KavoSettingsSheet::headerBar() {
    const auto language = workspace_.settings.state.language.get();
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    bar->set_margin_start(18);
    bar->set_margin_end(18);
    bar->set_margin_top(14);
    bar->set_margin_bottom(14);
    auto* mark = Gtk::make_managed<VornBrandMark>(22, VornBrandMarkStyle::app(VornAppIdentity::vornKavo));
    mark->set_valign(Gtk::Align::CENTER);
    bar->append(*mark);
    auto* title =
        KavoViewKit::label(vornText("VornKavo Settings", "VornKavo Ayarları", language), "kavo-settings-title");
    title->set_valign(Gtk::Align::CENTER);
    bar->append(*title);
    auto* version = Gtk::make_managed<VornCapsuleLabel>("v" + shownVersion().shortVersion, "kavo-settings-version");
    version->set_valign(Gtk::Align::CENTER);
    bar->append(*version);
    bar->append(*KavoFormKit::spacer());
    bar->append(*closeButton(vornText("Close", "Kapat", language), [this] { dismiss(); }));
    return bar;
}

Gtk::Widget* KavoSettingsSheet::tabRail() {
    auto* rail = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    rail->set_margin(12);
    tabButtons_.clear();
    for (const auto tab : allSettingsTabs) {
        auto* button = tabButton(tab);
        tabButtons_.emplace_back(tab, button);
        rail->append(*button);
    }
    return rail;
}

// The selected look is fixed when the button is made: accent symbol, and the "selected" class on
// both label and button. Changing the selection therefore means building the rail again.
Gtk::Button* KavoSettingsSheet::tabButton(KavoSettingsTab tab) {
    const auto title = KavoSettingsTabs::title(tab, workspace_.settings.state.language.get());
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->add_css_class("kavo-settings-tab-button");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    const bool selected = tab == uiState_.selectedTab();
    auto* symbol = KavoViewKit::symbol(std::string(KavoSettingsTabs::symbol(tab)), 12.5,
                                       selected ? "vorn-accent" : "vorn-text-secondary");
    // A common minimum width for the symbols lines up the titles. Of the rail's 186, the 12 margin
    // on each side leaves 162 for a button; the symbol's 18 and the gap of 8 leave 136 for the
    // title, before any style padding.
    symbol->set_size_request(18, -1);
    row->append(*symbol);
    auto* label = KavoViewKit::label(title, "kavo-settings-tab-title");
    if (selected) label->add_css_class("selected");
    label->set_xalign(0);
    label->set_hexpand(true);
    // Keeps the rail at its width; a longer title wraps between its words.
    vornWrapAtWords(*label);
    label->set_max_width_chars(16);
    row->append(*label);
    button->set_child(*row);
    VornTooltip::set(*button, title);
    if (selected) button->add_css_class("selected");
    button->signal_clicked().connect([this, tab] { select(tab); });
    return button;
}

// Also serves to redraw the tab already shown, as the language handler does. The state must change
// first, because tabRail() reads the selected tab from it to mark the right button.
void KavoSettingsSheet::select(KavoSettingsTab tab) {
    apply(uiState_.select(tab));
    while (auto* child = railHolder_.get_first_child()) railHolder_.remove(*child);
    railHolder_.append(*tabRail());
    while (auto* child = bodyHolder_.get_first_child()) bodyHolder_.remove(*child);
    bodyHolder_.append(*tabBody(tab));
}

// Makes a new widget on each call, so whatever a tab holds only in its widgets, such as the scroll
// position, starts over. The switch has no default, which lets a compiler that checks enum
// switches report a tab added without a case.
Gtk::Widget* KavoSettingsSheet::tabBody(KavoSettingsTab tab) {
    switch (tab) {
        case KavoSettingsTab::general:
            return scrolling(
                *Gtk::make_managed<KavoSettingsGeneralTab>(workspace_.settings, workspace_.backup, trayHostAvailable_));
        case KavoSettingsTab::aiAgent:
            return scrolling(*Gtk::make_managed<KavoSettingsAIAgentTab>(workspace_.settings, workspace_.assistant,
                                                                        agentBrowser_, modelCatalog_, credits_));
        case KavoSettingsTab::privacy:
            return scrolling(*Gtk::make_managed<KavoSettingsPrivacyTab>(workspace_.privacyTab, [this] { dismiss(); }));
        case KavoSettingsTab::performance:
            // The memory monitor's expanded state lives in uiState_ so that it outlasts this
            // widget. The tab gets the current value and reports changes back, and the answer may
            // start or stop the sampler.
            return scrolling(*Gtk::make_managed<KavoSettingsPerformanceTab>(
                workspace_.performanceTab, telemetry_, uiState_.isMemoryMonitorExpanded(),
                [this](bool expanded) { apply(uiState_.setMemoryMonitorExpanded(expanded)); }));
        case KavoSettingsTab::languageCLI:
            return scrolling(*Gtk::make_managed<KavoSettingsLanguageCLITab>(workspace_.settings, workspace_.toasts));
        case KavoSettingsTab::versionLogs:
            break;
    }
    // Reached only by the version and logs tab, which leaves the switch with break. This view is
    // not wrapped in scrolling(), so it has to ask for the spare height itself.
    auto* view = Gtk::make_managed<VornVersionAndLogsView>(
        "VornKavo", shownVersion(), workspace_.host.logger(), VornProductPalette::deepCyan,
        workspace_.settings.state.language.get(), std::vector<VornReleaseLogRecord>{}, nullptr);
    view->set_vexpand(true);
    return view;
}

}  // namespace vorn
