#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rz {

// The head of one HTTP/1.x request as the live view's server reads it. Plain C++ without Qt,
// so the parser can be fuzzed and tested on its own.
struct HttpRequest {
    std::string method;  // "GET", "POST", … as sent
    std::string path;    // the target up to "?"
    std::string query;   // after "?", without it
};

enum class HttpParseStatus {
    Incomplete,  // the head has not ended yet: wait for more bytes
    Complete,    // a well-formed head; `request` holds it
    Malformed,   // not an HTTP/1.x request head: answer 400 and close
    TooLarge,    // the head is longer than the limit: answer 431 and close
};

struct HttpParseResult {
    HttpParseStatus status = HttpParseStatus::Incomplete;
    HttpRequest request;
};

// The largest request head the server accepts, in bytes.
inline constexpr std::size_t kMaxRequestBytes = 8192;

// Reads the request head at the start of `bytes` (everything received so far). The head ends at
// the first empty line; a body is never read (the server answers GET only and closes after each
// answer). Request line: METHOD SP TARGET SP HTTP/1.0|1.1, the target in origin form ("/…",
// printable ASCII); header lines "Name: value" without control characters.
HttpParseResult ParseHttpRequest(std::string_view bytes, std::size_t maxBytes = kMaxRequestBytes);

}  // namespace rz
