/*
 * Sorts every command kind into one of three delivery styles by a single switch, with no state and
 * no failure case. Kinds that show a small panel or overlay and kinds that open a full view are
 * listed by hand; whatever is not listed counts as headless. The listed groups therefore have to
 * be kept up to date as kinds are added.
 */
#include "kit/System/VornSuiteCommandKind.hpp"

namespace vorn {

VornSuiteCommandExecutionStyle executionStyle(VornSuiteCommandKind kind) {
    using K = VornSuiteCommandKind;
    switch (kind) {
        // These kinds never bring the target to the front, even when the sender asks for it.
        case K::brevikToggleHUD:
        case K::skarnOpenCrosshair:
        case K::skarnToggleQuickHUD:
        case K::tandroToggleHUD:
        case K::sellanToggleDictation:
        case K::ebbrinToggleExpanded:
        case K::vantrelToggleRuler:
        case K::dravikToggleQuickBar:
        case K::mordleToggleShelf:
        case K::kestrinStartTaskSession:
        case K::kestrinOpenMiniHUD:
        case K::kestrinToggleHUD:
        case K::zubrikOpenMiniCompanion:
        case K::zubrikDockKestrinHUD:
            return VornSuiteCommandExecutionStyle::overlayOrMiniUI;
        // These kinds may come to the front, but only on request, so `skarnInspectPID` sent
        // without that request is still delivered, just quietly.
        case K::brevikOpenDiskLab:
        case K::brevikOpenAppFreezer:
        case K::skarnInspectPID:
        case K::skarnOpenAnalytics24h:
        case K::skarnOpenStartup:
        case K::skarnOpenPorts:
        case K::tandroOpenMemoryDisk:
        case K::tandroOpenThermalsPower:
        case K::tandroStartThermalBenchmark:
        case K::heppaImportRequest:
        case K::marrikOpenMediaURL:
        case K::yorloOpenSFTPHost:
        case K::jastroOpenAudioFile:
        case K::heldraNewBoard:
        case K::tesmoConnectDevice:
        case K::pimmetCompose:
        case K::pimmetOpenUnread:
        case K::grellOpenConnection:
        case K::grellOpenSQLiteFile:
        case K::holvinOpenSite:
        case K::yennicUnlockVault:
        case K::yennicQuickSearch:
        case K::barrowelOpenLogs:
        case K::foskOpenRepo:
        case K::foskOpenWorktrees:
        case K::kumbroInspectLocks:
        case K::kumbroOpenFlasher:
        case K::kumbroOpenBenchmark:
        case K::lobbrinOpenFile:
        case K::lobbrinOpenDemo:
        case K::ruvanOpenAudit:
        case K::ruvanSimulateAlert:
        case K::stibbLaunchBurner:
        case K::warrelOpenImage:
        case K::warrelOpenBatch:
        case K::dolvekOpenFiles:
        case K::quorrinStartCarve:
        case K::quorrinOpenRepair:
        case K::quorrinOpenDiskImage:
        case K::mordleOpenPath:
        case K::mordleRevealPath:
        case K::mordleOpenDualPane:
        case K::mordleOpenDiff:
        case K::mordleOpenBatchRename:
        case K::trellingOpenTimeTravel:
        case K::trellingOpenVerify:
        case K::trellingBindVolume:
        case K::zubrikOpenQuickCapture:
        case K::zubrikSelectTask:
        case K::zubrikOpenToday:
            return VornSuiteCommandExecutionStyle::openUI;
        // A new enumerator lands here without a compiler warning, since a default label silences
        // the missing-case check. Add a kind to a group above if it needs a window.
        default:
            return VornSuiteCommandExecutionStyle::headlessFeature;
    }
}

}  // namespace vorn
