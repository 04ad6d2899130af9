#pragma once

#include <filesystem>
#include <string_view>

namespace vorn {

// The running application's hold on its store: while it runs, what a removed service leaves behind (its
// feed items, its website data, open in the application's web engine) is the application's to take, and
// the command-line program leaves it to it. An advisory lock (flock) on "<store>/application.lock" that
// the system lets go when the process ends, however it ends.
class KavoApplicationStoreLock {
public:
    static constexpr std::string_view fileName = "application.lock";

    // Takes the lock, making the store's folder and the file (0600) if need be; holds nothing when
    // they cannot be made or another process holds it.
    explicit KavoApplicationStoreLock(const std::filesystem::path& storeDirectory);
    ~KavoApplicationStoreLock();
    KavoApplicationStoreLock(const KavoApplicationStoreLock&) = delete;
    KavoApplicationStoreLock& operator=(const KavoApplicationStoreLock&) = delete;

    bool held() const { return descriptor_ >= 0; }

    // Takes the lock again when the file held is no longer the store's (the file or the whole folder was deleted,
    // perhaps made again): the folder and the file are made anew. A lock that cannot be taken again leaves the
    // one held as it was.
    void holdAgainIfLost();

    // Whether a process holds the lock of the store now; asking creates nothing.
    static bool isHeld(const std::filesystem::path& storeDirectory);

private:
    bool holdsTheStoresFile() const;

    std::filesystem::path file_;
    int descriptor_ = -1;
};

}  // namespace vorn
