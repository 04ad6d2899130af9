#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <memory>
#include <vector>

namespace vorn {

// RealtimeKit (org.freedesktop.RealtimeKit1 on the system bus), the desktop's service that raises the
// priority of a program's own threads where the program may not itself.
class KavoRealtimeKit {
public:
    // On `bus` (a reference is taken); null leaves every request unsent.
    explicit KavoRealtimeKit(GDBusConnection* bus);
    // Reaches the system bus without waiting for it: requests made before it is reached, or where
    // there is none, are not sent.
    static std::unique_ptr<KavoRealtimeKit> onSystemBus();
    ~KavoRealtimeKit();
    KavoRealtimeKit(const KavoRealtimeKit&) = delete;
    KavoRealtimeKit& operator=(const KavoRealtimeKit&) = delete;

    // Asks for each thread of this process to run at `niceness` under the normal policy. The requests
    // go out at once; their answers are not waited for.
    void raise(const std::vector<pid_t>& threads, int niceness) const;
    // Blocks until the requests made so far have been written to the bus.
    void flush() const;

private:
    KavoRealtimeKit() = default;
    static void reached(GObject* source, GAsyncResult* result, gpointer self);

    GDBusConnection* bus_ = nullptr;
    GCancellable* reaching_ = nullptr;
};

}  // namespace vorn
