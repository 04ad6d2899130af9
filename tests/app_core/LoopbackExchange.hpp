#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace vorn::test {

// A raw HTTP client on its own thread: connects to 127.0.0.1, sends the pieces one send() each,
// optionally runs `between` before each later piece, and reads until the server closes.
struct LoopbackExchange {
    int port = 0;
    std::vector<std::string> pieces{};
    std::function<void()> between{};  // runs on the client thread between two pieces
    bool closeAfterSending = false;   // close the whole socket right after sending
};

// Starts the exchange; the future holds every byte the server sent. When the client is done it
// posts to the main loop, so a pump wakes at once.
std::future<std::string> startExchange(LoopbackExchange exchange);

// Pumps the main loop until the exchange finishes (bounded) and returns what the server sent.
std::string awaitExchange(std::future<std::string>& future);

// The JSON body of an HTTP answer (everything after the head).
std::string bodyOf(const std::string& answer);
// The status code of an HTTP answer, or 0.
int statusOf(const std::string& answer);

}  // namespace vorn::test
