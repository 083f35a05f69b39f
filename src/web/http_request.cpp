/*
 * Parses the head of an HTTP/1.x request from the bytes received so far. ParseHttpRequest first
 * looks for the empty line that ends the head with headEnd and compares its length with the limit.
 * It then reads lines with nextLine: parseRequestLine checks the first line and splits it into
 * method, path and query, and isHeaderLine only validates each following line, whose names and
 * values are not kept. Any failure clears the request.
 */
#include "web/http_request.h"

namespace rz {

namespace {

// The token characters of HTTP: ASCII letters, digits and the fifteen listed symbols.
bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (char allowed : std::string_view("!#$%&'*+-.^_`|~"))
        if (c == allowed) return true;
    return false;
}

bool isToken(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isTokenChar(c)) return false;
    return true;
}

// Printable ASCII without the space; bytes from 0x80 up fail whether char is signed or not.
bool isTargetChar(char c) { return c > 0x20 && c < 0x7F; }

// Where the head ends (the index after its empty line), or npos. Bare "\n" line ends are
// accepted as well, as most servers do.
std::size_t headEnd(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        // Example: "GET / HTTP/1.1\r\n\r\n" has its first \n at index 15, followed by \r\n, so the
        // head ends at 18. The scan looks forward only from each \n, so the \r before it needs no
        // test.
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') return i + 3;
    }
    return std::string_view::npos;
}

// The next line of the head without its line end; advances `pos`.
std::string_view nextLine(std::string_view head, std::size_t& pos) {
    // A last line without \n runs to the end of the head and sets `pos` to the head's size.
    const std::size_t end = head.find('\n', pos);
    std::string_view line = head.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? head.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool parseRequestLine(std::string_view line, HttpRequest& request) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) return false;
    const std::size_t second = line.find(' ', first + 1);
    // Exactly two single spaces must split the line; a third space, or a doubled one that leaves
    // an empty part, is refused here or by the checks below.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) return false;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!isToken(method) || method.size() > 16) return false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    if (target.empty() || target.front() != '/') return false;
    for (char c : target)
        if (!isTargetChar(c)) return false;
    // The split uses the first "?"; a target without one gives an empty query, and so does a
    // target ending in "?".
    const std::size_t question = target.find('?');
    request.method = std::string(method);
    request.path = std::string(target.substr(0, question));
    request.query = question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
    return true;
}

bool isHeaderLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return false;
    for (char c : line.substr(colon + 1)) {
        const auto u = static_cast<unsigned char>(c);
        // Values may hold tabs and bytes from 0x80 up, but no other control character and no DEL.
        if ((u < 0x20 && c != '\t') || u == 0x7F) return false;
    }
    return true;
}

}  // namespace

HttpParseResult ParseHttpRequest(std::string_view bytes, std::size_t maxBytes) {
    HttpParseResult result;
    const std::size_t end = headEnd(bytes);
    if (end == std::string_view::npos) {
        // Without an ended head, more than maxBytes already received is TooLarge; otherwise the
        // caller should wait for more.
        result.status = bytes.size() > maxBytes ? HttpParseStatus::TooLarge : HttpParseStatus::Incomplete;
        return result;
    }
    // A head that did end is still refused when it is longer than the limit.
    if (end > maxBytes) {
        result.status = HttpParseStatus::TooLarge;
        return result;
    }
    const std::string_view head = bytes.substr(0, end);
    std::size_t pos = 0;
    if (!parseRequestLine(nextLine(head, pos), result.request)) {
        result.status = HttpParseStatus::Malformed;
        result.request = {};
        return result;
    }
    while (pos < head.size()) {
        const std::string_view line = nextLine(head, pos);
        // The empty line that ends the head stops the loop; bytes after it are never examined.
        if (line.empty()) break;
        if (!isHeaderLine(line)) {
            result.status = HttpParseStatus::Malformed;
            result.request = {};
            return result;
        }
    }
    result.status = HttpParseStatus::Complete;
    return result;
}

}  // namespace rz
