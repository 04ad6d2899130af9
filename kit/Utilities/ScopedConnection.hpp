#pragma once

#include <utility>

#include <sigc++/connection.h>

namespace vorn {

// A signal connection that ends with its holder, or when another takes its place (sigc++ gains
// `scoped_connection` only in 3.6). Holders list these as members instead of disconnecting by hand.
class ScopedConnection {
public:
    ScopedConnection() = default;
    // Implicit, so that `held = signal.connect(...)` and `list.push_back(signal.connect(...))` read as before.
    ScopedConnection(sigc::connection connection) : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }

    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }

private:
    sigc::connection connection_;
};

}  // namespace vorn
