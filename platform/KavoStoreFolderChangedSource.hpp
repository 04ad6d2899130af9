#pragma once

#include "app/Interfaces/KavoDataChangedSource.hpp"

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

namespace vorn {

// The store's folder as the file system reports it (inotify, through a GIO file monitor): a handler runs on the
// main loop once one of the named files was created, changed, renamed, moved or deleted, whoever did it, and the
// folder has been quiet for `quietPeriod` since. A file another program is still writing is not reported until its
// writer is done: a change counts from the file's changes-done hint on, which GIO gives when the writer closes the
// file, or after two seconds without a change; so a file emptied and written again a moment later (a shell's
// `tool > services.json`) is reported once, whole. The folder's parent is watched too: the folder deleted, made
// again or renamed into place, by this program or another, is reported, and the folder at the path is watched from
// then on.
// Which files changed, and whether it was this program, is the handler's to find out.
class KavoStoreFolderChangedSource final : public KavoDataChangedSource {
public:
    static constexpr std::chrono::milliseconds quietPeriod{100};

    KavoStoreFolderChangedSource(std::filesystem::path folder, std::set<std::string> fileNames);

    // Nothing is observed when neither the folder nor its parent can be watched; that is logged.
    std::unique_ptr<KavoObservation> observe(std::function<void()> handler) override;

private:
    std::filesystem::path folder_;
    std::set<std::string> fileNames_;
};

}  // namespace vorn
