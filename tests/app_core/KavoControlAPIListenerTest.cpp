/*
 * Drives the Control API listener over real loopback connections with raw HTTP text and checks
 * both the bytes the client reads and the requests that reached the router. The fixture's handler
 * records each parsed request, then either answers at once with an echo or stores the responder so
 * that a test can answer late or not at all. The listener works on the main loop, which has to be
 * run while a client waits; the await helpers do that. Timeouts are shortened where a test has to
 * sit through one.
 */
#include "app/ControlAPI/KavoControlAPIListener.hpp"
#include "app/ControlAPI/KavoHTTPResponseEncoder.hpp"
#include "app_core/LoopbackExchange.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RawLoopbackClient.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vorn::KavoControlAPIListener;
using vorn::ParsedHTTPRequest;
using vorn::test::awaitExchange;
using vorn::test::bodyOf;
using vorn::test::LoopbackExchange;
using vorn::test::startExchange;
using vorn::test::statusOf;

// Counts head and body together: 512 KiB is still served with default limits, and one byte more is
// refused.
constexpr size_t requestLimit = 524288;

// Linux keeps one entry in this folder for each thread of the process.
size_t threadCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

std::string okAnswer(const ParsedHTTPRequest& r) {
    return vorn::KavoHTTPResponseEncoder::encodeHTTPResponse(
        200, {{"ok", true}, {"method", r.method}, {"path", r.path}, {"bodyBytes", r.bodyData.size()}});
}

// Serves every request with an echo of what the parser saw, counting the requests routed.
class KavoControlAPIListenerTest : public ::testing::Test {
protected:
    void startListener(KavoControlAPIListener::Limits limits = {}) {
        listener_ = std::make_unique<KavoControlAPIListener>(
            [this](ParsedHTTPRequest request, KavoControlAPIListener::Responder respond) {
                routed_.push_back(request);
                if (holdAnswers_) {
                    // Keeping the responder leaves the connection open without an answer until the
                    // test calls or destroys it.
                    held_.push_back(std::move(respond));
                } else {
                    respond(okAnswer(request));
                }
            },
            limits);
        // Port 0 lets the system choose a free port, so tests do not collide; the real number can
        // be read after the start.
        ASSERT_TRUE(listener_->start(0));
        port_ = listener_->localPort();
    }

    std::string exchange(std::vector<std::string> pieces) {
        auto future = startExchange({.port = port_, .pieces = std::move(pieces)});
        return awaitExchange(future);
    }

    // A request of exactly `total` bytes whose body fills what the head leaves.
    static std::string requestOfSize(size_t total) {
        const auto headFor = [](size_t body) {
            return "POST /api/agent/fill HTTP/1.1\r\nContent-Length: " + std::to_string(body) + "\r\n\r\n";
        };
        // The head contains the body's length, so its own size depends on the digits of that
        // number. The first guess uses the head for the total, and the loop adds what a shorter
        // number saves: for 1000 the head takes 55 bytes, leaving 945, whose head takes 54, so the
        // body grows to 946. The total must be larger than the head, or the unsigned subtraction
        // wraps.
        size_t body = total - headFor(total).size();
        while (headFor(body).size() + body != total) ++body;
        return headFor(body) + std::string(body, 'x');
    }

    // Declared before held_ and so destroyed after it: responders still held are dropped while the
    // listener exists.
    std::unique_ptr<KavoControlAPIListener> listener_;
    int port_ = 0;
    std::vector<ParsedHTTPRequest> routed_;
    bool holdAnswers_ = false;
    std::vector<KavoControlAPIListener::Responder> held_;
};

TEST_F(KavoControlAPIListenerTest, AnswersOneRequestPerConnectionAndCloses) {
    startListener();
    // Two requests in one go: only the first is read and answered.
    const auto answer = exchange({"get /api/health HTTP/1.1\r\n\r\nGET /api/services HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(statusOf(answer), 200);
    // The search starts past the first character to skip the first status line; a second answer
    // would be found.
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos);
    // The method comes back in capitals although it was sent as "get", and the keys are in
    // alphabetical order, not in the order okAnswer lists them.
    EXPECT_EQ(bodyOf(answer), R"({"bodyBytes":0,"method":"GET","ok":true,"path":"/api/health"})");
    ASSERT_EQ(routed_.size(), 1u);
}

TEST_F(KavoControlAPIListenerTest, WaitsForABodySplitOverSeveralReads) {
    startListener();
    const std::string body(40000, 'b');
    // The cuts fall inside a header name and in the middle of the body, so the listener has to
    // join partial reads of both.
    const auto answer = exchange({"POST /api/agent/batch HTTP/1.1\r\nContent-Le", "ngth: 40000\r\n\r\n",
                                  body.substr(0, 20000), body.substr(20000)});
    EXPECT_EQ(statusOf(answer), 200);
    ASSERT_EQ(routed_.size(), 1u);
    EXPECT_EQ(routed_[0].bodyData, body);
}

TEST_F(KavoControlAPIListenerTest, ServesExactlyTheLimitAndRefusesOneByteMoreWithA413TheClientReceives) {
    startListener();
    const auto atLimit = exchange({requestOfSize(requestLimit)});
    EXPECT_EQ(statusOf(atLimit), 200);
    ASSERT_EQ(routed_.size(), 1u);

    const auto overLimit = exchange({requestOfSize(requestLimit + 1)});
    EXPECT_EQ(statusOf(overLimit), 413);
    EXPECT_EQ(bodyOf(overLimit), R"({"error":"Payload too large","ok":false})");
    // Still the one request from before: the refused one did not reach the router.
    EXPECT_EQ(routed_.size(), 1u);

    // A client that keeps sending far past the limit still reads its 413 rather than a reset.
    const auto flood = exchange({requestOfSize(requestLimit + 1) + std::string(3 * requestLimit, 'y')});
    // Closing a TCP socket with unread input can send a reset that discards an answer the client
    // has not read yet. The client sends 2,097,153 bytes here, four times the limit and one more.
    EXPECT_EQ(statusOf(flood), 413);
}

TEST_F(KavoControlAPIListenerTest, AnswersHalfAHeadWith400OnceTheClientGoesQuiet) {
    startListener({.ioTimeout = 300ms});
    // No empty line ends this head, so the listener can but wait until the timeout.
    const auto answer = exchange({"GET /api/services HTTP/1.1\r\nAuthoriz"});
    EXPECT_EQ(statusOf(answer), 400);
    EXPECT_EQ(bodyOf(answer), R"({"error":"Malformed HTTP request","ok":false})");
    EXPECT_TRUE(routed_.empty());
}

TEST_F(KavoControlAPIListenerTest, ClosesSilentlyWhenNothingArrives) {
    startListener({.ioTimeout = 300ms});
    // With no byte received there is no request to call malformed, hence no 400 as in the test
    // above.
    EXPECT_EQ(exchange({}), "");
    EXPECT_TRUE(routed_.empty());
}

TEST_F(KavoControlAPIListenerTest, BoundsTheWholeRequestForATricklingClient) {
    // Each byte arrives 50 ms after the last, far inside ioTimeout, so that limit cannot end the
    // request. The 36 bytes need about 1.8 s, which leaves the 600 ms deadline to cut it off.
    startListener({.ioTimeout = 5s, .requestDeadline = 600ms});
    std::vector<std::string> bytes;
    for (char c : std::string("GET /api/services HTTP/1.1\r\nX: y\r\n\r\n")) bytes.emplace_back(1, c);
    auto future = startExchange({.port = port_, .pieces = bytes, .between = [] { std::this_thread::sleep_for(50ms); }});
    const auto answer = awaitExchange(future);
    EXPECT_EQ(statusOf(answer), 400);
    EXPECT_TRUE(routed_.empty());
}

TEST_F(KavoControlAPIListenerTest, SurvivesAPeerThatLeavesBeforeItsAnswer) {
    holdAnswers_ = true;
    startListener();
    auto gone =
        startExchange({.port = port_, .pieces = {"GET /api/services HTTP/1.1\r\n\r\n"}, .closeAfterSending = true});
    ASSERT_TRUE(vorn::test::iterateMainContextUntil([&] { return !held_.empty(); }));
    // Waits for the client to finish and close, so that the answer below is written to a peer
    // already gone.
    awaitExchange(gone);
    // A large answer to a closed peer must not raise SIGPIPE.
    held_[0](vorn::KavoHTTPResponseEncoder::encodeHTTPResponse(200, {{"text", std::string(1 << 20, 'z')}}));

    // A normal exchange afterwards shows that the process and the listener both survived.
    holdAnswers_ = false;
    EXPECT_EQ(statusOf(exchange({"GET /api/health HTTP/1.1\r\n\r\n"})), 200);
}

TEST_F(KavoControlAPIListenerTest, ClosesWithoutAnAnswerWhenTheRouterDropsTheRequest) {
    holdAnswers_ = true;
    startListener();
    auto future = startExchange({.port = port_, .pieces = {"GET /api/services HTTP/1.1\r\n\r\n"}});
    ASSERT_TRUE(vorn::test::iterateMainContextUntil([&] { return !held_.empty(); }));
    // Destroys the stored responder without calling it, which must close the connection rather
    // than leave the client waiting.
    held_.clear();
    EXPECT_EQ(awaitExchange(future), "");
}

TEST_F(KavoControlAPIListenerTest, WaitsAtTheConnectionCapInsteadOfRefusing) {
    // If the stalled client takes the single place, the other waits until the timeout frees it and
    // is then served; in the other order nobody waits long. Both clients get an answer either way,
    // so the test does not depend on who connects first.
    startListener({.ioTimeout = 400ms, .maxConnections = 1});
    auto stalled = startExchange({.port = port_, .pieces = {"GET /api/services HTTP/1.1\r\n"}});
    auto normal = startExchange({.port = port_, .pieces = {"GET /api/health HTTP/1.1\r\n\r\n"}});
    EXPECT_EQ(statusOf(awaitExchange(normal)), 200);
    EXPECT_EQ(statusOf(awaitExchange(stalled)), 400);
    ASSERT_EQ(routed_.size(), 1u);
}

TEST_F(KavoControlAPIListenerTest, ServesEveryConnectionOnTheMainLoopWithoutAThreadOfItsOwn) {
    startListener();
    // Counted after the start, so the comparison below shows what the connections add.
    const auto threads = threadCount();
    // Clients driven from this thread, so that only the server could add threads.
    std::vector<std::unique_ptr<vorn::test::RawLoopbackClient>> stalled;
    for (int i = 0; i < 16; ++i) {
        stalled.push_back(std::make_unique<vorn::test::RawLoopbackClient>(port_));
        // The head lacks its closing empty line, so these sixteen connections stay open and
        // unfinished while the complete request is served.
        stalled.back()->send("GET /api/services HTTP/1.1\r\n");
    }
    vorn::test::RawLoopbackClient normal(port_);
    normal.send("GET /api/health HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(normal.readAll()), 200);
    EXPECT_EQ(threadCount(), threads);
    EXPECT_EQ(routed_.size(), 1u);
}

TEST_F(KavoControlAPIListenerTest, RestartsOnAnotherPortAndFailsOnATakenOne) {
    startListener();
    // Take a port with a socket of our own, then ask the listener for it.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one, and getsockname reads it back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    const int taken = ntohs(address.sin_port);

    const auto failed = listener_->start(taken);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().stage, KavoControlAPIListener::StartError::Stage::bind);
    EXPECT_EQ(failed.error().code, EADDRINUSE);
    EXPECT_FALSE(listener_->isListening());
    // The old socket is closed too: the start tore it down first.
    EXPECT_EQ(exchange({"GET /api/health HTTP/1.1\r\n\r\n"}), "");
    ::close(holder);

    // A failed start must leave the same object able to start again.
    ASSERT_TRUE(listener_->start(0));
    port_ = listener_->localPort();
    EXPECT_NE(port_, 0);
    EXPECT_EQ(statusOf(exchange({"GET /api/health HTTP/1.1\r\n\r\n"})), 200);
}

}  // namespace
