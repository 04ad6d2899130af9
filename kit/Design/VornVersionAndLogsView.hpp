#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include "kit/Design/VornProductPalette.hpp"
#include "kit/Design/VornSegmentedControl.hpp"
#include "kit/Design/VornVersionLogsViewState.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

namespace vorn {

// Which version is running, the app's release history, and the newest lines of its own runtime
// log with a level filter and refresh, copy, folder and clear actions. Embedded (no close action)
// it is a plain scrolling panel; standalone it draws the palette's ground and a header whose close
// button, or Escape, calls `onClose`. Everything is loaded afresh each time it comes on screen.
class VornVersionAndLogsView : public Gtk::Overlay {
public:
    // The logger outlives the view.
    VornVersionAndLogsView(std::string appName, VornAppVersion version, VornAppLogger& logger,
                           VornProductPalette palette, VornLanguage language,
                           std::vector<VornReleaseLogRecord> fallbackReleases, std::function<void()> onClose);

    const VornVersionLogsViewState& state() const { return uiState_; }

    void selectMinLevel(VornLogLevel level);
    void refreshLogs();
    void copyLogs();
    void revealLogFolder();
    void clearLogs();

private:
    std::string text(const char* english, const char* turkish) const;
    void reloadAll();

    Gtk::Widget* header();
    Gtk::Widget* versionSummaryCard();
    Gtk::Widget* releaseHistoryCard();
    Gtk::Widget* runtimeLogsCard();
    Gtk::Widget* levelFilter();
    Gtk::Widget* infoChip(const std::string& title, const std::string& value);
    Gtk::Widget* releaseRow(const VornReleaseLogRecord& record);
    Gtk::Widget* logRow(const VornLogEntry& entry);
    void rebuildReleases();
    void rebuildEntries();
    void showCopyState();

    std::string appName_;
    VornAppVersion version_;
    VornAppLogger& logger_;
    VornProductPalette palette_;
    VornLanguage language_;
    std::vector<VornReleaseLogRecord> fallbackReleases_;
    std::function<void()> onClose_;
    VornVersionLogsViewState uiState_;

    Gtk::ScrolledWindow scroller_;
    Gtk::Box releaseList_{Gtk::Orientation::VERTICAL, 12};
    Gtk::Box entryList_{Gtk::Orientation::VERTICAL, 4};
    Gtk::Button* copyButton_ = nullptr;
    VornSegmentedControl* levelFilter_ = nullptr;
};

}  // namespace vorn
