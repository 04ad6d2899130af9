#pragma once

#include "app/Interfaces/KavoDataChangedSource.hpp"

#include <filesystem>
#include <set>
#include <string>

namespace vorn {

// The store's folder as the file system reports it (inotify, through a GIO file monitor): a handler runs on the
// main loop for each event that creates, changes, renames, moves or deletes one of the named files, whoever did
// it. Which of them changed, and whether it was this program, is the handler's to find out.
class KavoStoreFolderChangedSource final : public KavoDataChangedSource {
public:
    KavoStoreFolderChangedSource(std::filesystem::path folder, std::set<std::string> fileNames);

    // Nothing is observed when the folder cannot be watched; that is logged.
    std::unique_ptr<KavoObservation> observe(std::function<void()> handler) override;

private:
    std::filesystem::path folder_;
    std::set<std::string> fileNames_;
};

}  // namespace vorn
