#pragma once

#include <chrono>

namespace vorn {

// The HTTP exchanges running on workers, counted so that the process can end them before it
// exits: a transfer still inside libcurl while exit() tears down the TLS library under it can
// crash the quit.
class HttpExchangesInFlight {
public:
    // Counts one exchange for as long as it lives.
    class Entry {
    public:
        Entry();
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
    };

    // Once raised, every exchange aborts at its next check and a new one fails at once.
    static bool ending();
    // Raises `ending` and waits until no exchange runs or `limit` passes; true when none runs.
    static bool endAll(std::chrono::milliseconds limit);
};

}  // namespace vorn
