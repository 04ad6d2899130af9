#pragma once

#include <string>

typedef struct _GTestDBus GTestDBus;

namespace vorn::test {

// A session bus of the test's own (GTestDBus), so that broadcasts of tests running in parallel
// never reach each other. Sets DBUS_SESSION_BUS_ADDRESS for this process and the programs it starts.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    std::string address() const;

private:
    GTestDBus* bus_;
};

}  // namespace vorn::test
