/*
 * Checks ParseHttpRequest's four outcomes on raw request heads. Complete splits out the method,
 * path and query. Malformed covers a broken request line or header line, Incomplete means the
 * blank line that ends the head has not arrived yet, and TooLarge means the head has grown past
 * kMaxRequestBytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/http_request.h"

namespace rz {
namespace {

TEST(HttpRequest, WellFormedHeadsAndTheirParts) {
    struct Case {
        std::string bytes;
        const char* method;
        const char* path;
        const char* query;
    };
    // These cases show that bare LF line ends are accepted and that a body after the head does not
    // change the result. The method keeps its case as sent ("get"), empty and tab-holding header
    // values pass, and the query is taken without its leading '?'.
    for (const Case& c : std::vector<Case>{
             {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/", ""},
             {"GET /api/state?lang=en&x=1 HTTP/1.0\r\n\r\n", "GET", "/api/state", "lang=en&x=1"},
             {"GET /api/events HTTP/1.1\nAccept: text/event-stream\n\n", "GET", "/api/events", ""},
             {"POST /api/state HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "POST", "/api/state", ""},
             {"get / HTTP/1.1\r\nX-Empty:\r\nX-Tab: a\tb\r\n\r\n", "get", "/", ""},
         }) {
        const HttpParseResult r = ParseHttpRequest(c.bytes);
        ASSERT_EQ(r.status, HttpParseStatus::Complete) << c.bytes;
        EXPECT_EQ(r.request.method, c.method);
        EXPECT_EQ(r.request.path, c.path);
        EXPECT_EQ(r.request.query, c.query);
    }
}

TEST(HttpRequest, BrokenHeadsAreMalformed) {
    // Refused here are missing or extra request-line parts, another version, a doubled space,
    // targets that do not start with '/', control and non-ASCII bytes in the path, a bad character
    // or overlong method, header lines without a colon, with an empty or spaced name, or with a
    // NUL in the value, and binary bytes.
    for (const std::string& bytes : std::vector<std::string>{
             "\r\n\r\n",
             "GET\r\n\r\n",
             "GET /\r\n\r\n",
             "GET / HTTP/2.0\r\n\r\n",
             "GET / HTTP/1.1 extra\r\n\r\n",
             "GET  / HTTP/1.1\r\n\r\n",
             "GET http://example.org/ HTTP/1.1\r\n\r\n",
             "GET * HTTP/1.1\r\n\r\n",
             "GET /a\x01z HTTP/1.1\r\n\r\n",
             "GET /\xC3\xA4 HTTP/1.1\r\n\r\n",
             "G(T / HTTP/1.1\r\n\r\n",
             "AVERYLONGMETHODNAME / HTTP/1.1\r\n\r\n",
             "GET / HTTP/1.1\r\nNo colon here\r\n\r\n",
             "GET / HTTP/1.1\r\n: no name\r\n\r\n",
             "GET / HTTP/1.1\r\nBad Name: x\r\n\r\n",
             std::string("GET / HTTP/1.1\r\nX: a\0z\r\n\r\n", 26),
             "\x16\x03\x01\x02\x01\xfc\x03\x03\n\n",
         }) {
        // The NUL case is built with an explicit length of 26, because a plain literal would end
        // the string at the NUL byte.
        EXPECT_EQ(ParseHttpRequest(bytes).status, HttpParseStatus::Malformed) << bytes;
    }
}

TEST(HttpRequest, UnfinishedHeadsWaitUntilTheLimit) {
    EXPECT_EQ(ParseHttpRequest("").status, HttpParseStatus::Incomplete);
    EXPECT_EQ(ParseHttpRequest("GET / HTTP/1.1\r\nHost: x\r\n").status, HttpParseStatus::Incomplete);
    EXPECT_EQ(ParseHttpRequest("GET / HTTP/1.1\r\n\r").status, HttpParseStatus::Incomplete);
    const std::string start = "GET / HTTP/1.1\r\nX-Fill: ";
    // A head of exactly the limit is read; one byte more is refused, ended or not.
    const std::string fill(kMaxRequestBytes - start.size() - 4, 'a');
    EXPECT_EQ(ParseHttpRequest(start + fill + "\r\n\r\n").status, HttpParseStatus::Complete);
    EXPECT_EQ(ParseHttpRequest(start + fill + "a\r\n\r\n").status, HttpParseStatus::TooLarge);
    // A head longer than the limit is TooLarge even before its terminating blank line arrives,
    // while exactly kMaxRequestBytes unterminated bytes on the next line still count as
    // Incomplete.
    EXPECT_EQ(ParseHttpRequest(start + std::string(kMaxRequestBytes, 'a')).status, HttpParseStatus::TooLarge);
    EXPECT_EQ(ParseHttpRequest(std::string(kMaxRequestBytes, 'a')).status, HttpParseStatus::Incomplete);
}

}  // namespace
}  // namespace rz
