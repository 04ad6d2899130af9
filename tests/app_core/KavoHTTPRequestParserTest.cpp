/*
 * Checks both ends of the HTTP layer as plain functions on bytes, without a socket. The parser
 * takes everything received so far and gives either a whole request or nothing, so a caller can
 * try again with more bytes. The encoder turns a status and a JSON object into the full response,
 * compared here byte for byte.
 */
#include "app/ControlAPI/KavoHTTPRequestParser.hpp"
#include "app/ControlAPI/KavoHTTPResponseEncoder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using vorn::KavoHTTPRequestParser;
using vorn::KavoHTTPResponseEncoder;
using vorn::ParsedHTTPRequest;
using Headers = std::map<std::string, std::string>;

// An expected value of nullopt covers both input that is still incomplete and input that can never
// become a request; the parser reports the two alike.
struct ParseCase {
    const char* name;
    std::string bytes;
    std::optional<ParsedHTTPRequest> expected;
};

// Fields left out stay empty, and the comparison covers all of them, so each case also shows that
// nothing unexpected was parsed.
ParsedHTTPRequest request(std::string method, std::string path, std::map<std::string, std::string> query = {},
                          Headers headers = {}, std::string body = {}) {
    return {std::move(method), std::move(path), std::move(query), std::move(headers), std::move(body)};
}

TEST(KavoHTTPRequestParserTest, FramesRequestsByTheTable) {
    // The byte 0xff never occurs in valid UTF-8.
    const std::string invalidUTF8Head = "GET /x\xff HTTP/1.1\r\n\r\n";
    // A Content-Length that is no integer, negative or too large counts as none: the request is
    // complete with an empty body, and the header keeps its raw text. "+2" is read as 2, so "body"
    // gives "bo". A bad percent escape leaves the whole target undecoded and unsplit, so
    // "/a%zz?x=1" becomes the path and the query stays empty.
    const ParseCase cases[] = {
        {"plain get", "GET /api/health HTTP/1.1\r\nHost: x\r\n\r\n",
         request("GET", "/api/health", {}, {{"host", "x"}})},
        {"lower-case method", "get /api/services HTTP/1.1\r\n\r\n", request("GET", "/api/services")},
        {"header names lower-cased, values trimmed", "POST /a HTTP/1.1\r\nAUTHORIZATION: \t Bearer abc \t\r\n\r\n",
         request("POST", "/a", {}, {{"authorization", "Bearer abc"}})},
        {"later header wins", "GET /a HTTP/1.1\r\nX: 1\r\nx: 2\r\n\r\n", request("GET", "/a", {}, {{"x", "2"}})},
        {"line without colon skipped", "GET /a HTTP/1.1\r\ngarbage\r\nA: b:c\r\n\r\n",
         request("GET", "/a", {}, {{"a", "b:c"}})},
        {"body of declared length, extra ignored", "POST /a HTTP/1.1\r\nContent-Length: 4\r\n\r\nbodyEXTRA",
         request("POST", "/a", {}, {{"content-length", "4"}}, "body")},
        {"no content-length: bytes after the head ignored", "POST /a HTTP/1.1\r\n\r\n{\"x\":1}", request("POST", "/a")},
        {"content-length not an integer", "POST /a HTTP/1.1\r\nContent-Length: 4x\r\n\r\nbody",
         request("POST", "/a", {}, {{"content-length", "4x"}})},
        {"negative content-length", "POST /a HTTP/1.1\r\nContent-Length: -3\r\n\r\nbody",
         request("POST", "/a", {}, {{"content-length", "-3"}})},
        {"signed content-length", "POST /a HTTP/1.1\r\nContent-Length: +2\r\n\r\nbody",
         request("POST", "/a", {}, {{"content-length", "+2"}}, "bo")},
        {"overflowing content-length counts as none",
         "POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\nbody",
         request("POST", "/a", {}, {{"content-length", "99999999999999999999999"}})},
        {"repeated query item: last wins, missing value empty", "GET /api/feed?limit=5&limit=9&unread HTTP/1.1\r\n\r\n",
         request("GET", "/api/feed", {{"limit", "9"}, {"unread", ""}})},
        {"percent-decoded path and query", "GET /api/%73ervices?service=Slack%20Work HTTP/1.1\r\n\r\n",
         request("GET", "/api/services", {{"service", "Slack Work"}})},
        {"plus stays a plus", "GET /a?q=a+b HTTP/1.1\r\n\r\n", request("GET", "/a", {{"q", "a+b"}})},
        {"invalid escape keeps the raw target", "GET /a%zz?x=1 HTTP/1.1\r\n\r\n", request("GET", "/a%zz?x=1")},
        {"extra spaces in the request line", "GET   /a   HTTP/1.1\r\n\r\n", request("GET", "/a")},
        {"no protocol word", "DELETE /a\r\n\r\n", request("DELETE", "/a")},
        {"no head terminator yet", "GET /a HTTP/1.1\r\nHost: x\r\n", std::nullopt},
        {"one-word request line", "GET\r\n\r\n", std::nullopt},
        {"empty request line", "\r\n\r\n", std::nullopt},
        {"head not UTF-8", invalidUTF8Head, std::nullopt},
        {"body still short", "POST /a HTTP/1.1\r\nContent-Length: 10\r\n\r\n12345", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KavoHTTPRequestParser::tryParseHTTPRequest(c.bytes), c.expected);
    }
}

TEST(KavoHTTPRequestParserTest, CompletesOnlyOnceTheBodyArrives) {
    const std::string whole = "POST /api/agent/fill HTTP/1.1\r\nContent-Length: 11\r\n\r\n{\"value\":1}";
    // Tries every proper prefix, from no bytes up to one byte short, so a cut inside the head, the
    // blank line or the 11-byte body gives no request.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(KavoHTTPRequestParser::tryParseHTTPRequest(whole.substr(0, cut))) << cut;
    EXPECT_EQ(KavoHTTPRequestParser::tryParseHTTPRequest(whole)->bodyData, "{\"value\":1}");
}

TEST(KavoHTTPResponseEncoderTest, WritesExactlyTheFixedHeadersAndASortedCompactBody) {
    const auto bytes =
        KavoHTTPResponseEncoder::encodeHTTPResponse(403, {{"requiresHuman", true}, {"ok", false}, {"error", "Gönder"}});
    // The keys come out in alphabetical order although they were given in another. The "ö" takes
    // two bytes in UTF-8, and Content-Length below counts bytes, not characters.
    const std::string body = R"({"error":"Gönder","ok":false,"requiresHuman":true})";
    EXPECT_EQ(bytes,
              "HTTP/1.1 403 Forbidden\r\n"
              "Content-Type: application/json; charset=utf-8\r\n"
              "Content-Length: " +
                  std::to_string(body.size()) +
                  "\r\n"
                  "Connection: close\r\n"
                  "Cache-Control: no-store\r\n"
                  "\r\n" +
                  body);
}

TEST(KavoHTTPResponseEncoderTest, NamesEachStatusAndFallsBackToAnEmptyObject) {
    // 502 stands for a status without a phrase of its own and gets the general "Error".
    const std::pair<int, std::string> phrases[] = {{200, "OK"},        {400, "Bad Request"}, {401, "Unauthorized"},
                                                   {403, "Forbidden"}, {404, "Not Found"},   {413, "Payload Too Large"},
                                                   {423, "Locked"},    {502, "Error"}};
    for (const auto& [status, phrase] : phrases) EXPECT_EQ(KavoHTTPResponseEncoder::reasonPhrase(status), phrase);

    // The byte 0xff cannot be written as JSON text. The body falls back to {} with length 2, while
    // the status stays 404 and the response remains well formed.
    const auto bytes = KavoHTTPResponseEncoder::encodeHTTPResponse(404, {{"error", "Route not found: \xff"}});
    EXPECT_TRUE(bytes.starts_with("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(bytes.ends_with("Content-Length: 2\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n{}"));
}

}  // namespace
