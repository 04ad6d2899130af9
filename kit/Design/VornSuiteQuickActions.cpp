/*
 * Builds the suite's chips as plain data, appending those of each sibling on offer in a fixed
 * order: Brevik's, then Skarn's, then Tandro's. Titles and help texts are put into the given
 * language here, while the success line travels in both languages until the chip is used. Nothing
 * is kept between calls, so a changed count, language or installation shows up only in a list
 * built afresh.
 */
#include "kit/Design/VornSuiteQuickActions.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/System/VornSuiteAppPresence.hpp"
#include "kit/System/VornSuiteCLIBridge.hpp"

namespace vorn {
namespace {

using K = VornSuiteCommandKind;
using A = VornSuiteApp;
// A chip stores this pointer, not a copy of the text, so a tint class must outlive the chips that
// name it. String literals do.
constexpr const char* violet = "vorn-accent-violet";
constexpr const char* rose = "vorn-rose";
constexpr const char* cyan = "vorn-accent-cyan";

}  // namespace

// The tool is looked for first, and finding it ends the check, so `isInstalled` is asked only
// about an app without one. `chips` uses this unless the caller passes its own test.
bool VornSuiteQuickActions::siblingAvailable(VornSuiteApp app) {
    return VornSuiteCLIBridge::isCLIAvailable(app) || VornSuiteAppPresence::isInstalled(app);
}

// `isAvailable` must hold a callable: an empty one throws std::bad_function_call at the first
// sibling that is not the host. With Tandro as host, both others available and one app frozen, the
// full list has 3 Brevik and 4 Skarn chips, the compact one 2 and 3.
std::vector<VornSuiteQuickAction> VornSuiteQuickActions::chips(VornSuiteApp currentApp,
                                                               const std::optional<VornVirtualMemorySummary>& vmSummary,
                                                               const std::optional<SkarnLiveStatus>& skarnStatus,
                                                               VornLanguage language, bool compact,
                                                               const Availability& isAvailable) {
    std::vector<VornSuiteQuickAction> out;
    const auto t = [language](const std::string& en, const std::string& tr) { return vornText(en, tr, language); };
    // The host is ruled out first, so `isAvailable` is never asked about the app the chips are
    // shown in.
    const auto offers = [&](A app) { return app != currentApp && isAvailable(app); };

    if (offers(A::brevik)) {
        // The values fill VornSuiteQuickAction by position. Several neighbouring fields are
        // strings, so swapping two of them here or in the struct still compiles and puts the wrong
        // text on the chip.
        out.push_back({K::brevikSmartOffload, A::brevik, t("Smart RAM Offload", "Akıllı RAM Aç"),
                       t("Trigger Brevik smart memory offload in the background",
                         "Arka planda Brevik akıllı bellek rahatlatmayı çalıştır"),
                       "bolt.fill", violet, false, "Sent Smart RAM Offload to Brevik",
                       "Brevik Akıllı RAM Açma tetiklendi"});
        // Thawing is offered only when a summary is there and counts at least one frozen app;
        // without a summary, or at 0, the chip is left out.
        if (vmSummary && vmSummary->frozenAppCount >= 1) {
            out.push_back(
                {K::brevikThawAll, A::brevik,
                 vornCountText("Thaw Apps ({0})", "Donukları Uyandır ({0})", {vmSummary->frozenAppCount}, language),
                 t("Resume all apps frozen by Brevik", "Brevik tarafından dondurulan tüm uygulamaları uyandır"),
                 "sun.max.fill", "vorn-warning", false, "Sent Thaw All command to Brevik",
                 "Brevik tüm donukları uyandırma komutu gönderildi"});
        }
        if (!compact)
            out.push_back(
                {K::brevikOpenDiskLab, A::brevik, t("Virtual Disk Lab", "Sanal Disk Lab"),
                 t("Open Brevik Virtual Disk & mmap Pool Lab", "Brevik Sanal Disk ve Bellek Havuzu Laboratuvarını aç"),
                 "externaldrive.badge.timemachine", violet, false, "Opening Brevik Virtual Disk Lab",
                 "Brevik Sanal Disk Laboratuvarı açılıyor"});
    }
    if (offers(A::skarn)) {
        // One condition drives both the counted title and the emphasis, so they cannot disagree.
        // Unlike the thaw chip, this one stays without a status or at a count of 0, with the plain
        // title and no emphasis.
        const bool counted = skarnStatus && skarnStatus->problematicCount >= 1;
        out.push_back({K::skarnAllFrozen, A::skarn,
                       counted ? vornCountText("Kill Frozen ({0})", "Donmuşları Öldür ({0})",
                                               {skarnStatus->problematicCount}, language)
                               : t("Kill Frozen", "Donmuşları Öldür"),
                       t("Terminate unresponsive or frozen apps via Skarn",
                         "Yanıt vermeyen/donmuş uygulamaları Skarn ile sonlandır"),
                       "xmark.octagon.fill", "vorn-danger", counted, "Sent Kill All Frozen command to Skarn",
                       "Skarn'e donmuş uygulamaları öldürme komutu gönderildi"});
        out.push_back({K::skarnOpenCrosshair, A::skarn, t("Target Window", "Pencere Hedefle"),
                       t("Activate Skarn crosshair to click-kill any frozen window",
                         "Herhangi bir donmuş pencereyi tıklayıp öldürmek için Skarn nişangahını aç"),
                       "scope", rose, false, "Skarn window targeter activated",
                       "Skarn pencere hedefleme nişangahı açıldı"});
        out.push_back({K::skarnToggleQuickHUD, A::skarn, t("Quick Kill HUD", "Hızlı Öldür HUD"),
                       t("Toggle Skarn floating Quick Kill HUD", "Skarn yüzen Hızlı Öldürme panelini aç/kapat"),
                       "bolt.circle.fill", rose, false, "Toggled Skarn Quick HUD",
                       "Skarn Hızlı Öldür HUD açıldı/kapatıldı"});
        if (!compact)
            out.push_back(
                {K::skarnOpenAnalytics24h, A::skarn, t("24h Usage", "24s Analiz"),
                 t("Open Skarn 24h CPU / RAM / Disk analytics", "Skarn 24 saatlik CPU / RAM / Disk analizini aç"),
                 "chart.bar.xaxis", rose, false, "Opening Skarn 24h Analytics", "Skarn 24 Saatlik Analiz açılıyor"});
    }
    // No live status is passed in for Tandro, so its chips depend on availability and `compact`
    // alone.
    if (offers(A::tandro)) {
        out.push_back({K::tandroToggleHUD, A::tandro, t("Tandro HUD", "Tandro HUD"),
                       t("Show or hide the Tandro floating desktop telemetry HUD",
                         "Tandro masaüstü yüzen sensör HUD'unu aç/kapat"),
                       "rectangle.inset.topright.filled", cyan, false, "Toggled Tandro Floating HUD",
                       "Tandro Masaüstü HUD açıldı/kapatıldı"});
        if (!compact)
            out.push_back({K::tandroOpenThermalsPower, A::tandro, t("Thermals & Fan", "Sıcaklık & Fan"),
                           t("Open Tandro live thermal sensors, fan RPM & power view",
                             "Tandro canlı sıcaklık sensörleri, fan RPM ve güç ekranını aç"),
                           "thermometer.medium", cyan, false, "Opening Tandro Thermals & Power",
                           "Tandro Sıcaklık ve Fan ekranı açılıyor"});
    }
    // Empty when no sibling is on offer; the strip then hides itself.
    return out;
}

}  // namespace vorn
