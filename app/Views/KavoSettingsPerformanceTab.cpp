/*
 * Shows how many services are awake or asleep, the memory figures, and a row per service with a
 * sleep or wake button. Two kinds of change reach the tab: new memory figures rewrite two labels
 * through showMemory(), while changes to the service list or the runtime states schedule a rebuild
 * of the cards. Buttons act through workspace_.sleep and do not touch the rows themselves; the new
 * state comes back through those signals. Whether the memory section is open is kept in
 * monitorExpanded_, outside the widgets a rebuild replaces.
 */
#include "app/Views/KavoSettingsPerformanceTab.hpp"

#include <gtkmm/expander.h>

#include "app/Views/KavoFormKit.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/VornByteFormatter.hpp"

namespace vorn {

// `telemetry` is kept as a reference and must outlive the tab, while `workspace` is copied.
// `monitorExpanded` gives the state the memory section opens with, and the callback may be empty.
KavoSettingsPerformanceTab::KavoSettingsPerformanceTab(const Needs& workspace, const KavoTelemetryLeafModel& telemetry,
                                                       bool monitorExpanded,
                                                       std::function<void(bool)> onMonitorExpanded)
    : KavoSettingsTabView(workspace.settings),
      workspace_(workspace),
      telemetry_(telemetry),
      monitorExpanded_(monitorExpanded),
      onMonitorExpanded_(std::move(onMonitorExpanded)) {
    // Memory figures rewrite the labels in place, so a new sample does not disturb the rows or the
    // open section.
    connections_.push_back(telemetry_.hostMemoryBytes.signalChanged().connect([this](auto) { showMemory(); }));
    connections_.push_back(telemetry_.webProcessesMemoryBytes.signalChanged().connect([this](auto) { showMemory(); }));
    // The buttons change what they show, so the rows are drawn again after each change.
    connections_.push_back(
        workspace_.listing.serviceList.services.signalChanged().connect([this](const auto&) { scheduleRebuild(); }));
    // The signal can be raised from within a row button's own click, so this asks for a scheduled
    // rebuild instead of calling rebuild() directly.
    connections_.push_back(
        workspace_.listing.runtime.runtimeStates.signalChanged().connect([this](const auto&) { scheduleRebuild(); }));
    rebuild();
}

void KavoSettingsPerformanceTab::build() {
    append(*postureCard());
    append(*lifecycleCard());
}

Gtk::Widget* KavoSettingsPerformanceTab::postureCard() {
    auto* box = card(10);
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    auto* words = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    words->set_hexpand(true);
    words->append(*KavoFormKit::text(text("Active Memory Posture", "Anlık Bellek & Uyutma Durumu"),
                                     "kavo-performance-section-title"));
    // Both counts are read once per build and stay current through the rebuild that follows a
    // change of the runtime states. 3 and 5 give "3 awake · 5 sleeping (0% CPU)".
    const auto resident = workspace_.sleep.residentServiceCount();
    const auto sleeping = workspace_.sleep.sleepingServiceCount();
    const auto counts = vornCountText("{0} awake · {1} sleeping (0% CPU)", "{0} aktif · {1} uykuda (%0 CPU)",
                                      {resident, sleeping}, settings_.state.language.get());
    words->append(*KavoFormKit::text(counts, "kavo-performance-counts"));
    header->append(*words);
    auto* sleepAll = KavoFormKit::primaryButton("moon.zzz.fill", text("Sleep Inactive", "Pasifleri Uyut"),
                                                [this] { workspace_.sleep.sleepInactiveServices(false); });
    // Without this the button would stretch to the height of the two text lines beside it.
    sleepAll->set_valign(Gtk::Align::CENTER);
    header->append(*sleepAll);
    box->append(*header);
    box->append(*memoryMonitor());
    return box;
}

// Makes the expander and stores its two figure labels in hostFigure_ and webFigure_, so
// showMemory() can refresh them later. A rebuild runs this again and points both members at the
// new labels.
Gtk::Widget* KavoSettingsPerformanceTab::memoryMonitor() {
    auto* monitor = Gtk::make_managed<Gtk::Expander>();
    monitor->set_label_widget(*KavoFormKit::text(text("Show Live Host Memory Telemetry (paused when collapsed)",
                                                      "Canlı Bellek Telemetrisini Göster (kapalıyken duraklatılır)"),
                                                 "kavo-performance-monitor-title"));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    row->set_margin_top(8);
    row->append(*KavoViewKit::symbol("memorychip.fill", 20, "vorn-accent"));
    auto* figures = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    figures->append(*KavoFormKit::text(text("VornKavo Native Host Footprint", "VornKavo Yerel Uygulama Belleği"),
                                       "kavo-performance-figures-title"));
    // Starts empty, as does the label for the web processes; showMemory() at the end of this
    // method writes both texts.
    hostFigure_ = KavoViewKit::label("", "kavo-performance-host-figure");
    hostFigure_->set_xalign(0);
    hostFigure_->add_css_class("vorn-tabular-figures");
    figures->append(*hostFigure_);
    // Pages the web processes share are counted once (their proportional share).
    webFigure_ = KavoFormKit::text("", "kavo-performance-web-figure");
    figures->append(*webFigure_);
    row->append(*figures);
    auto* note = KavoFormKit::text(text("WebKit isolates each active service in separate processes that end on "
                                        "sleep.",
                                        "WebKit her aktif servisi ayrı süreçte izole eder ve uyutulunca belleği "
                                        "serbest bırakır."),
                                   "kavo-performance-note");
    note->set_hexpand(true);
    note->set_xalign(1);
    note->set_justify(Gtk::Justification::RIGHT);
    note->set_max_width_chars(36);
    row->append(*note);
    monitor->set_child(*row);
    // Set before the handler is connected, so restoring the state during a rebuild is not reported
    // to onMonitorExpanded_ as if the user had opened the section.
    monitor->set_expanded(monitorExpanded_);
    // Remembers the state for the next rebuild before telling the listener, which can start or
    // stop sampling accordingly.
    monitor->property_expanded().signal_changed().connect([this, monitor] {
        monitorExpanded_ = monitor->get_expanded();
        if (onMonitorExpanded_) onMonitorExpanded_(monitorExpanded_);
    });
    // Fills the labels with the values already published; otherwise they would stay blank until
    // the next change.
    showMemory();
    return monitor;
}

void KavoSettingsPerformanceTab::showMemory() {
    // Nothing to write before memoryMonitor() has run. Checking one pointer is enough for both
    // labels, because they are assigned in the same run before anything calls this method.
    if (!hostFigure_) return;
    const auto language = settings_.state.language.get();
    hostFigure_->set_text(
        VornByteFormatter::format(static_cast<std::int64_t>(telemetry_.hostMemoryBytes.get()), language));
    const auto web =
        VornByteFormatter::format(static_cast<std::int64_t>(telemetry_.webProcessesMemoryBytes.get()), language);
    // The figure is formatted first and then put into both translations, so the two sentences
    // carry the same amount.
    webFigure_->set_text(text("Web processes, together: " + web, "Web süreçleri, toplam: " + web));
}

Gtk::Widget* KavoSettingsPerformanceTab::lifecycleCard() {
    auto* box = card(10);
    box->append(*KavoFormKit::text(text("Per-Service Lifecycle Control", "Servis Bazlı Uyku Kontrolü"),
                                   "kavo-performance-section-title"));
    // A reference to the published list, used just while the rows are made; what a button needs
    // later is copied in serviceRow().
    const auto& services = workspace_.listing.serviceList.services.get();
    if (services.empty())
        box->append(*KavoFormKit::text(text("No services configured yet.", "Henüz servis eklenmedi."),
                                       "kavo-performance-empty"));
    // An empty list adds no rows, which leaves the title and the note above.
    for (const auto& service : services) box->append(*serviceRow(service));
    return box;
}

// Draws one service as it is now. The row does not follow later changes; the rebuild replaces it.
Gtk::Widget* KavoSettingsPerformanceTab::serviceRow(const KavoServiceInstance& service) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    auto* colour = Gtk::make_managed<Gtk::Box>();
    colour->set_size_request(9, 9);
    // Keeps the dot at its requested 9 by 9 instead of letting the row stretch it to full height.
    colour->set_valign(Gtk::Align::CENTER);
    colour->add_css_class("kavo-performance-service-dot");
    KavoViewKit::fill(*colour, VornColor::fromHex(service.accentHex, 1));
    row->append(*colour);
    auto* name = KavoViewKit::label(service.name, "kavo-performance-service-name");
    // Lets a long name shrink with dots at its end, so the state and the button keep their room.
    name->set_ellipsize(Pango::EllipsizeMode::END);
    name->set_xalign(0);
    row->append(*name);
    if (service.keepAwake)
        row->append(
            *Gtk::make_managed<VornCapsuleLabel>(text("Pinned", "Sabitli"), "kavo-pinned-capsule", "vorn-warning"));
    row->append(*KavoFormKit::spacer());
    // This one value picks the state's text, its colour class and the button, so they cannot
    // disagree within a row.
    const bool resident = workspace_.listing.runtime.stateOf(service.id).isResidentInMemory();
    auto* state = KavoViewKit::label(resident ? text("Awake", "Aktif") : text("Sleeping · 0% CPU", "Uykuda · %0 CPU"),
                                     "kavo-performance-service-state");
    state->add_css_class(resident ? "vorn-success" : "vorn-text-muted");
    state->add_css_class("vorn-tabular-figures");
    row->append(*state);
    // A resident service gets "Sleep", which needs just its id; a sleeping one gets "Wake", which
    // needs the whole service. Both closures hold copies, because `service` refers into the
    // published list, which may have changed by the time of the click.
    auto* action = resident ? KavoFormKit::glassButton("moon.zzz.fill", text("Sleep", "Uyut"),
                                                       [this, id = service.id] { workspace_.sleep.sleepService(id); })
                            : KavoFormKit::glassButton("sun.max.fill", text("Wake", "Uyandır"),
                                                       [this, service] { workspace_.sleep.wakeService(service); });
    action->add_css_class("kavo-performance-action");
    // The buttons read the same in many rows, so the tooltip names the service, in full even where
    // the label is cut.
    VornTooltip::set(*action, service.name);
    row->append(*action);
    return row;
}

}  // namespace vorn
