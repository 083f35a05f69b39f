/*
 * Turns language-file patterns into text without printf: parsePlaceholder reads one "%..."
 * sequence into a Placeholder record, formatText walks the pattern and renders each record with
 * its argument, and listPlaceholders walks it the same way but only collects the type letters.
 * Because both walkers share the one parser, they agree on what is a placeholder and what is
 * copied as plain text.
 */
#include "lang/text_format.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace rz {

namespace {

// Readers saturate one above this cap, so an overlong digit run cannot overflow and is still cut
// to exactly 255.
constexpr std::size_t kMaxWidth = 255;

struct Placeholder {
    std::size_t length = 0;  // bytes from '%' to the type letter, both included
    char type = 0;           // lower-case s, d, u, x; '%' for "%%"
    // Empty means the placeholder takes the argument after the previous one.
    std::optional<std::size_t> index;
    bool leftAlign = false;
    std::size_t width = 0;
    std::optional<std::size_t> precision;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at pos; the value saturates at kMaxWidth + 1.
std::optional<std::size_t> readNumber(std::string_view s, std::size_t& pos) {
    // With no digit, pos is left where it was, so the caller can tell "no number" from a written
    // 0.
    if (pos >= s.size() || !isDigit(s[pos])) return std::nullopt;
    std::size_t value = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        // "99999999999999999999" stops at 256 instead of wrapping.
        value = std::min(value * 10 + static_cast<std::size_t>(s[pos] - '0'), kMaxWidth + 1);
        ++pos;
    }
    return value;
}

// Parses a placeholder starting at the '%' at pattern[start]; nullopt when what follows
// is not one we know.
std::optional<Placeholder> parsePlaceholder(std::string_view pattern, std::size_t start) {
    Placeholder p;
    std::size_t pos = start + 1;
    // "%%" is settled before any field is read, so "%%d" yields "%" followed by a literal "d".
    if (pos < pattern.size() && pattern[pos] == '%') {
        p.type = '%';
        p.length = 2;
        return p;
    }
    const std::size_t numberStart = pos;
    // A leading number is an index only when a ':' follows; otherwise pos goes back so the same
    // digits are read again as the width: "%5s" has width 5, "%1:5s" index 1 and width 5.
    if (auto n = readNumber(pattern, pos); n && pos < pattern.size() && pattern[pos] == ':') {
        p.index = *n;
        ++pos;
    } else {
        pos = numberStart;
    }
    if (pos < pattern.size() && pattern[pos] == '-') {
        p.leftAlign = true;
        ++pos;
    }
    if (auto w = readNumber(pattern, pos)) p.width = std::min(*w, kMaxWidth);
    if (pos < pattern.size() && pattern[pos] == '.') {
        ++pos;
        auto prec = readNumber(pattern, pos);
        // A '.' with no digits makes the whole sequence no placeholder, so "%.s" is copied
        // unchanged.
        if (!prec) return std::nullopt;
        p.precision = std::min(*prec, kMaxWidth);
    }
    if (pos >= pattern.size()) return std::nullopt;
    char type = pattern[pos];
    // The type is folded to lower case here; formatText looks at the pattern's own letter to
    // choose the hex digit case.
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    if (type != 's' && type != 'd' && type != 'u' && type != 'x') return std::nullopt;
    p.type = type;
    // "%1:-8.3d" gives a length of 8.
    p.length = pos + 1 - start;
    return p;
}

std::string numberText(long long value, char type, bool upperHex) {
    if (type == 'x') {
        static constexpr char lower[] = "0123456789abcdef";
        static constexpr char upper[] = "0123456789ABCDEF";
        const char* digits = upperHex ? upper : lower;
        // A negative value shows its 64-bit two's complement: -1 with %x gives "ffffffffffffffff".
        auto u = static_cast<unsigned long long>(value);
        std::string out;
        do {
            out.insert(out.begin(), digits[u & 0xF]);
            u >>= 4;
        } while (u != 0);
        return out;
    }
    // %u reinterprets a negative number the same way: -1 gives "18446744073709551615".
    if (type == 'u' && value < 0) return std::to_string(static_cast<unsigned long long>(value));
    return std::to_string(value);
}

std::string render(const Placeholder& p, const TextArg& arg, bool upperHex) {
    std::string body;
    if (arg.isNumber() && p.type != 's') {
        body = numberText(arg.number(), p.type, upperHex);
        // For numbers the precision is a minimum digit count, with zeros placed after any minus
        // sign: -7 with "%.3d" gives "-007".
        if (p.precision) {
            const bool negative = !body.empty() && body.front() == '-';
            const std::size_t digits = body.size() - (negative ? 1 : 0);
            if (digits < *p.precision) body.insert(negative ? 1 : 0, *p.precision - digits, '0');
        }
    } else {
        // A text under %d or %x is copied as it is, and a number under %s is written in decimal;
        // precision shortens only %s bodies.
        body = arg.isNumber() ? std::to_string(arg.number()) : std::string(arg.text());
        if (p.type == 's' && p.precision && body.size() > *p.precision) body.resize(*p.precision);
    }
    if (body.size() < p.width) {
        const std::string pad(p.width - body.size(), ' ');
        body = p.leftAlign ? body + pad : pad + body;
    }
    return body;
}

}  // namespace

std::string formatText(std::string_view pattern, std::initializer_list<TextArg> args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const std::size_t percent = pattern.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(pos));
            break;
        }
        out.append(pattern.substr(pos, percent - pos));
        // An unknown sequence emits just the '%' and scanning resumes at the next byte, so
        // whatever followed is copied as text.
        const auto p = parsePlaceholder(pattern, percent);
        if (!p) {
            out += '%';
            pos = percent + 1;
            continue;
        }
        pos = percent + p->length;
        if (p->type == '%') {
            out += '%';
            continue;
        }
        // An explicit index also resets the sequence: after "%2:s" a plain placeholder takes
        // argument 3.
        if (p->index) next = *p->index;
        // A placeholder without an argument writes nothing but still advances the counter.
        if (next < args.size()) {
            // pos is already past the placeholder, so pos - 1 is its type letter in the pattern's
            // own case.
            const bool upperHex = pattern[pos - 1] == 'X';
            out += render(*p, *(args.begin() + next), upperHex);
        }
        ++next;
    }
    return out;
}

std::vector<std::string> listPlaceholders(std::string_view pattern) {
    std::vector<std::string> found;
    std::size_t pos = 0;
    while ((pos = pattern.find('%', pos)) != std::string_view::npos) {
        const auto p = parsePlaceholder(pattern, pos);
        if (!p) {
            ++pos;
            continue;
        }
        // Index, width and precision leave no trace: "%1:-5S" is listed as "%s".
        if (p->type != '%') found.push_back(std::string("%") + p->type);
        pos += p->length;
    }
    return found;
}

}  // namespace rz
