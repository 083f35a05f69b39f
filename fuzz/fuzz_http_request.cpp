// Feeds arbitrary bytes to the live view's request parser, whole and cut at every tenth byte as
// they may arrive from the network. Besides not crashing: a head that was complete stays complete
// with more bytes after it, a refused size is only ever past the limit, and what is read back is
// printable ASCII.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "web/http_request.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool printable(std::string_view s) {
    for (char c : s)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rz::HttpParseResult whole = rz::ParseHttpRequest(bytes, 512);
    if (whole.status == rz::HttpParseStatus::TooLarge) check(size > 512);
    if (whole.status == rz::HttpParseStatus::Complete) {
        check(!whole.request.method.empty() && printable(whole.request.method));
        check(!whole.request.path.empty() && whole.request.path.front() == '/' && printable(whole.request.path));
        check(whole.request.query.empty() || printable(whole.request.query));
    }
    for (std::size_t cut = 0; cut < size; cut += 10) {
        const rz::HttpParseResult part = rz::ParseHttpRequest(bytes.substr(0, cut), 512);
        if (part.status == rz::HttpParseStatus::Complete || part.status == rz::HttpParseStatus::Malformed)
            check(whole.status == part.status && whole.request.path == part.request.path);
    }
    return 0;
}
