/*
 * Runs HTTP requests against small servers on the loopback address and checks both what the server
 * received and what the caller got back. Each server answers through a handler given at
 * construction, and perform returns either a response or an error with a kind. The streaming form
 * hands body pieces to a sink instead of collecting them. The last test looks only at how URLs are
 * classified and opens no connection.
 */
#include "kit/System/HttpExchange.hpp"

#include "support/unit/RawReplyServer.hpp"
#include "support/unit/RecordingHttpServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vorn::test {
namespace {

using Kind = VornTransportError::Kind;

// The port is asked from the running server, so no test relies on a fixed one.
std::string urlOf(const RecordingHttpServer& server, const std::string& path = "/") {
    return "http://127.0.0.1:" + std::to_string(server.port()) + path;
}

TEST(HttpExchange, SendsTheRequestAndReadsStatusHeadersAndBody) {
    RecordingHttpServer server([](const RecordingHttpServer::Request&) {
        RecordingHttpServer::Response response{201, R"({"made":true})"};
        // The blanks around 12 are deliberate: the value must come back trimmed.
        response.headers = {{"ETag", "\"v2\""}, {"X-Quill-Credits-Available", " 12 "}};
        return response;
    });
    HttpRequest request;
    request.url = urlOf(server, "/things?x=1");
    request.method = "PUT";
    request.headers = {{"Authorization", "Bearer t"}, {"Content-Type", "application/json"}};
    request.body = std::string(4000, 'b');  // large enough that a 100-continue wait would show
    const auto response = HttpExchange::perform(request);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 201);
    EXPECT_EQ(response->body, R"({"made":true})");
    // Header names are matched without regard to case, and a missing header gives no value rather
    // than an empty one.
    EXPECT_EQ(response->header("etag"), "\"v2\"");
    EXPECT_EQ(response->header("X-QUILL-CREDITS-AVAILABLE"), "12");
    EXPECT_EQ(response->header("missing"), std::nullopt);

    // at() throws if no request arrived, where an index would read past the end.
    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.target, "/things?x=1");
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer t");
    EXPECT_EQ(sent.body, std::string(4000, 'b'));
    EXPECT_FALSE(sent.hasHeader("expect"));
}

TEST(HttpExchange, FailuresNameTheirKind) {
    RecordingHttpServer server([](const RecordingHttpServer::Request& request) {
        // The third value leaves the exchange unfinished, so only the client's own limit can end
        // it.
        if (request.target == "/hang") return RecordingHttpServer::Response{200, "", true};
        return RecordingHttpServer::Response{200, std::string(2048, 'x')};
    });
    HttpRequest hang;
    hang.url = urlOf(server, "/hang");
    hang.timeout = std::chrono::milliseconds(300);
    EXPECT_EQ(HttpExchange::perform(hang).error().kind, Kind::timedOut);

    HttpRequest big;
    big.url = urlOf(server, "/big");
    // The body is 2048 bytes: a limit of 1024 fails, while a limit of exactly 2048 passes, so the
    // limit itself is still allowed.
    big.maxBodyBytes = 1024;
    EXPECT_EQ(HttpExchange::perform(big).error().kind, Kind::responseTooLarge);
    big.maxBodyBytes = 2048;
    EXPECT_TRUE(HttpExchange::perform(big));

    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(RecordingHttpServer::unusedPort()) + "/";
    const auto notThere = HttpExchange::perform(refused);
    // A refused connection has its own kind, and its detail must say something.
    EXPECT_EQ(notThere.error().kind, Kind::cannotConnect);
    EXPECT_FALSE(notThere.error().detail.empty());

    HttpRequest other;
    // Another scheme ends in the general kind and gives no file content.
    other.url = "file:///etc/passwd";
    EXPECT_EQ(HttpExchange::perform(other).error().kind, Kind::failed);
}

TEST(HttpExchange, APeerThatAnswersWithoutHTTPIsNamedSo) {
    // One peer sends nothing at all and the other sends a line of a different protocol; both must
    // give the same kind.
    for (const std::string& reply : {std::string(), std::string("SSH-2.0-OpenSSH_9.2\r\n")}) {
        RawReplyServer peer(reply);
        HttpRequest request;
        request.url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/";
        EXPECT_EQ(HttpExchange::perform(request).error().kind, Kind::noHTTPAnswer) << reply;
    }
}

TEST(HttpExchange, RaisingTheCancellationAbortsATransferInFlight) {
    RecordingHttpServer server([](const RecordingHttpServer::Request&) {
        return RecordingHttpServer::Response{200, "", true};
    });
    Cancellation cancellation;
    // Cancels only after the server has recorded the request, so the transfer is under way and not
    // merely waiting to start.
    std::thread canceller([&] {
        while (server.requests().empty()) std::this_thread::yield();
        cancellation.cancel();
    });
    HttpRequest request;
    request.url = urlOf(server);
    const auto result = HttpExchange::perform(request, &cancellation);
    // Must come before the test ends, since destroying a thread that was not joined terminates the
    // program.
    canceller.join();
    EXPECT_EQ(result.error().kind, Kind::cancelled);
}

TEST(HttpExchange, TheSinkSeesPiecesAfterTheHeadAndStoppingIsNoError) {
    RecordingHttpServer server([](const RecordingHttpServer::Request&) {
        RecordingHttpServer::Response response;
        response.status = 202;
        response.headers = {{"Content-Type", "text/plain"}};
        // Two pieces, so that stopping after the first leaves part of the body unread.
        response.pieces = {"one\n", "two\n"};
        return response;
    });
    HttpRequest request;
    request.url = urlOf(server);
    std::string seen;
    int calls = 0;
    // The sink gets the response beside each piece, so status and headers must be filled in before
    // the first call.
    const auto head = HttpExchange::stream(request, [&](std::string_view piece, const HttpResponse& response) {
        EXPECT_EQ(response.status, 202);
        EXPECT_EQ(response.header("content-type"), "text/plain");
        seen.append(piece);
        ++calls;
        // Returning false asks for the transfer to stop, and the call count below shows that no
        // further piece is delivered.
        return false;
    });
    // A stop asked for by the sink still gives the head as a success. Its body stays empty because
    // the bytes went to the sink.
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 202);
    EXPECT_TRUE(head->body.empty());
    EXPECT_EQ(calls, 1);
    // Only the start is compared, because both pieces may arrive together in one call.
    EXPECT_TRUE(seen.starts_with("one\n"));
}

TEST(HttpExchange, WebAndLoopbackAddressesAreKnown) {
    for (const char* web : {"http://127.0.0.1:11434/api/chat", "https://api.openai.com/v1/chat/completions"})
        EXPECT_TRUE(HttpExchange::isWebURL(web)) << web;
    // Being a web URL takes the http or https scheme, a host and no raw blank; a path alone is not
    // enough.
    for (const char* other : {"", "not a url", "ftp://127.0.0.1/", "http://127.0.0.1:1/with blank", "/api/chat"})
        EXPECT_FALSE(HttpExchange::isWebURL(other)) << other;

    struct Case {
        std::string url;
        bool loopback;
    };
    const std::vector<Case> cases{
        {"http://127.0.0.1:11434/api/chat", true}, {"http://127.8.9.10/", true},
        {"http://LOCALHOST:1234/v1", true},        {"http://[::1]:47891/api/health", true},
        {"https://api.openai.com/v1", false},      {"http://128.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},  {"not a url", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpExchange::isLoopbackURL(c.url), c.loopback) << c.url;
}

}  // namespace
}  // namespace vorn::test
