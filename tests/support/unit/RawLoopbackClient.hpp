#pragma once

#include <cstdint>
#include <string>

namespace vorn::test {

// A plain TCP connection to a port on 127.0.0.1, driven from the test's own thread, for requests
// no real client would send to a server that runs on the main loop.
class RawLoopbackClient {
public:
    explicit RawLoopbackClient(std::uint16_t port);
    ~RawLoopbackClient();
    RawLoopbackClient(const RawLoopbackClient&) = delete;
    RawLoopbackClient& operator=(const RawLoopbackClient&) = delete;

    bool connected() const { return connected_; }
    void send(const std::string& text);
    // Everything until the server closes (or 10 s pass), iterating the main loop meanwhile.
    std::string readAll();

private:
    int fd_;
    bool connected_ = false;
};

}  // namespace vorn::test
