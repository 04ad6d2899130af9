#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/unit/RecordingHttpServer.hpp"

namespace vorn::test {

// The running application as the command-line program sees it: a Control API on loopback with
// canned answers per path, registered in a store's settings together with its token.
class FakeApplication {
public:
    using Response = RecordingHttpServer::Response;

    explicit FakeApplication(Response fallback) : fallback_(std::move(fallback)) {}

    void answer(const std::string& target, Response response) {
        std::lock_guard lock(mutex_);
        answers_[target] = std::move(response);
    }
    // Writes the port into the store's settings and the token file beside them.
    void serve(const std::filesystem::path& storeDir, const std::string& token) const;
    // Points the store at a port where nothing listens, as when the application is closed.
    static void close(const std::filesystem::path& storeDir);

    std::vector<RecordingHttpServer::Request> requests() const { return server_.requests(); }

private:
    Response respond(const RecordingHttpServer::Request& request) {
        std::lock_guard lock(mutex_);
        auto it = answers_.find(request.target);
        return it != answers_.end() ? it->second : fallback_;
    }

    Response fallback_;
    std::mutex mutex_;
    std::map<std::string, Response> answers_;
    RecordingHttpServer server_{[this](const RecordingHttpServer::Request& r) { return respond(r); }};
};

}  // namespace vorn::test
