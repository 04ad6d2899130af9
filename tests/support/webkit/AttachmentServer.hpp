#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <libsoup/soup.h>

namespace vorn::test {

// Serves "report.txt" as an attachment on 127.0.0.1. Under "/held" the response sends its first
// part and waits for `finishHeld()` before it ends, so a download stays in progress meanwhile; under
// "/held-sized" the same, with its size given and its first part half of it. `breakHeld()` closes the
// held responses' connections instead, which fails a download whose size was given.
class AttachmentServer {
public:
    AttachmentServer();
    ~AttachmentServer();
    AttachmentServer(const AttachmentServer&) = delete;
    AttachmentServer& operator=(const AttachmentServer&) = delete;

    std::string url(const std::string& path) const;
    std::size_t heldCount() const { return held_.size(); }
    // Held responses that went out in full or lost their client.
    int endedCount() const { return ended_; }
    void finishHeld();
    void breakHeld();

    static const std::string& firstPart();

private:
    static void handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self);

    SoupServer* server_;
    int port_ = 0;
    struct Held {
        SoupServerMessage* message;
        std::string rest;
    };
    std::vector<Held> held_;
    int ended_ = 0;
};

}  // namespace vorn::test
