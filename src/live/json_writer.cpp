// A small JSON writer with a content hash.

#include "live/json_writer.h"

#include <charconv>
#include <cstdio>
#include <functional>

namespace rz {

// Only real changes count, so ranges never nest; turning it off closes a [begin, end) range, and
// one in which nothing was written is dropped.
void JsonWriter::setClockDriven(bool on) {
    if (on == clockDriven_) return;
    clockDriven_ = on;
    if (on)
        drivenFrom_ = out_.size();
    else if (out_.size() > drivenFrom_)
        driven_.emplace_back(drivenFrom_, out_.size());
}

std::uint64_t JsonWriter::contentHash() const {
    const std::string_view all(out_);
    // The FNV-1a offset basis and prime, combined here with the standard hash of each stretch
    // between clock-driven ranges, in order.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::string_view part) {
        hash = (hash ^ std::hash<std::string_view>{}(part)) * 1099511628211ull;
    };
    std::size_t from = 0;
    for (const auto& [begin, end] : driven_) {
        mix(all.substr(from, begin - from));
        from = end;
    }
    mix(all.substr(from));
    return hash;
}

// A value right after a key takes no comma; otherwise every item but the first in the open
// container gets one, and at top level (first_ empty) none is written.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) append(',');
        first_.back() = 0;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    append('{');
    first_.push_back(1);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    // No separate() call, so an empty container closes straight after its opening bracket, as
    // "{}".
    first_.pop_back();
    append('}');
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    append('[');
    first_.push_back(1);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    first_.pop_back();
    append(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    const bool driven = clockDriven_;
    // Clock-driven marking is paused while the name and colon are written, so only the value can
    // fall inside a driven range; afterKey_ is set last so the value skips the comma.
    setClockDriven(false);
    str(name);
    append(':');
    setClockDriven(driven);
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::str(std::string_view utf8) {
    separate();
    append('"');
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Bytes from 0x20 up other than the quote and the backslash are copied in runs, so
        // multi-byte UTF-8 passes through unchanged.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        append(utf8.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '"': append("\\\""); break;
            case '\\': append("\\\\"); break;
            case '\n': append("\\n"); break;
            case '\r': append("\\r"); break;
            case '\t': append("\\t"); break;
            default: {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                append(buffer);
            }
        }
    }
    append(utf8.substr(plain));
    append('"');
    return *this;
}

JsonWriter& JsonWriter::num(std::int64_t value) {
    separate();
    char buffer[24];
    // 24 bytes hold the 20 characters of the most negative 64-bit value.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    append(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view number) {
    separate();
    // The text is written as given, with no check that it is a JSON number.
    append(number);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    separate();
    append(value ? std::string_view("true") : std::string_view("false"));
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    append("null");
    return *this;
}

}  // namespace rz
