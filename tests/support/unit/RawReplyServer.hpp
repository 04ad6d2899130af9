#pragma once

#include <string>
#include <thread>

namespace vorn::test {

// A TCP peer on 127.0.0.1 that sends a fixed reply: each connection gets `reply` (possibly nothing, or no
// HTTP at all) once its request's head has arrived, and is then closed cleanly.
class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply);
    ~RawReplyServer();
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    int port() const { return port_; }

private:
    void serve();
    static void readRequestHead(int client);

    std::string reply_;
    int listener_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

}  // namespace vorn::test
