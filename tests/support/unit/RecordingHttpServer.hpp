#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorn::test {

// A tiny HTTP/1.1 server on 127.0.0.1 that records every request and answers from a handler,
// standing in for the application's Control API in black-box tests.
class RecordingHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  // names lower-cased
        std::string body;
        bool hasHeader(const std::string& name) const { return headers.count(name) > 0; }
    };
    struct Response {
        int status = 200;
        std::string body = "{}";
        bool neverAnswer = false;  // keep the connection open without a word
        // Extra head lines; a Content-Type among them replaces the JSON one.
        std::vector<std::pair<std::string, std::string>> headers{};
        // When given, the body goes out in these pieces, one send each, without a length: the
        // connection closes after the last. `beforePiece` runs on the server thread before each.
        std::vector<std::string> pieces{};
        std::function<void(std::size_t index)> beforePiece{};
    };
    using Handler = std::function<Response(const Request&)>;

    explicit RecordingHttpServer(Handler handler);
    ~RecordingHttpServer();
    RecordingHttpServer(const RecordingHttpServer&) = delete;
    RecordingHttpServer& operator=(const RecordingHttpServer&) = delete;

    int port() const { return port_; }
    std::vector<Request> requests() const;
    // A port on which nothing listens, for refused connections.
    static int unusedPort();

private:
    void serve();
    void handle(int client);

    Handler handler_;
    int listener_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<int> heldClients_;
    std::thread thread_;
};

}  // namespace vorn::test
