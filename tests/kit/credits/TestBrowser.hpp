#pragma once

#include "kit/System/HttpExchange.hpp"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorn::test {

// The tests' browser: fetches a page with libcurl, following the portal's redirect to the
// loopback port, and keeps the page it ends on. Each visit runs on a thread of its own, as a
// browser would. While `visiting` is off, pages it is sent to are only noted.
class TestBrowser {
public:
    ~TestBrowser() {
        for (auto& visit : visits_) visit.join();
    }

    std::atomic<bool> visiting{true};

    void open(const std::string& url) {
        {
            std::lock_guard lock(mutex_);
            opened_.push_back(url);
        }
        if (visiting) visit(url);
    }
    void visit(const std::string& url, bool followRedirects = true) {
        std::lock_guard lock(mutex_);
        visits_.emplace_back([this, url, followRedirects] {
            HttpRequest request;
            request.url = url;
            request.followRedirects = followRedirects;
            request.timeout = std::chrono::seconds(20);
            auto response = HttpExchange::perform(request);
            std::lock_guard lock(mutex_);
            pages_.push_back(response ? *response : HttpResponse{});
        });
    }
    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    std::size_t pageCount() const {
        std::lock_guard lock(mutex_);
        return pages_.size();
    }
    HttpResponse page(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return pages_.at(index);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::thread> visits_;
    std::vector<std::string> opened_;
    std::vector<HttpResponse> pages_;
};

}  // namespace vorn::test
