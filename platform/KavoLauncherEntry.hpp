#pragma once

#include "app/Interfaces/KavoLauncherBadge.hpp"

#include <gio/gio.h>

#include <string>

namespace vorn {

// The dock count over com.canonical.Unity.LauncherEntry: an Update signal for the application's
// desktop file, understood by the docks and panels that show launcher counts.
class KavoLauncherEntry final : public KavoLauncherBadge {
public:
    // The application's ID as a path, "/com/quillmere/vornkavo/LauncherEntry".
    static std::string objectPath();

    // `connection` is the session bus, or null when there is none (nothing is then sent).
    explicit KavoLauncherEntry(GDBusConnection* connection);
    ~KavoLauncherEntry() override;
    KavoLauncherEntry(const KavoLauncherEntry&) = delete;
    KavoLauncherEntry& operator=(const KavoLauncherEntry&) = delete;

    void update(std::optional<std::int64_t> count, bool urgent) override;

private:
    GDBusConnection* connection_ = nullptr;
};

}  // namespace vorn
