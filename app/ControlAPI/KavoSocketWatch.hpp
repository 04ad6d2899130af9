#pragma once

#include <glib.h>

#include <functional>

namespace vorn {

// Calls `ready` on the main loop each time a descriptor is ready for `condition` (or hung up),
// until the watch is destroyed; `ready` may destroy its own watch.
class KavoSocketWatch {
public:
    KavoSocketWatch(int fd, GIOCondition condition, std::function<void()> ready);
    ~KavoSocketWatch();
    KavoSocketWatch(const KavoSocketWatch&) = delete;
    KavoSocketWatch& operator=(const KavoSocketWatch&) = delete;

private:
    static gboolean dispatch(gint fd, GIOCondition condition, gpointer self);

    std::function<void()> ready_;
    GSource* source_;
};

}  // namespace vorn
