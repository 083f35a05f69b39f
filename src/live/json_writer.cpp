// A small JSON writer with a content hash.

#include "live/json_writer.h"

#include <cstdio>

namespace rz {

void JsonWriter::append(char c) {
    out_ += c;
    if (!clockDriven_) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

void JsonWriter::append(std::string_view s) {
    out_ += s;
    if (!clockDriven_)
        for (const char c : s) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) append(',');
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    append('{');
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    first_.pop_back();
    append('}');
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    append('[');
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    first_.pop_back();
    append(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    const bool driven = clockDriven_;
    clockDriven_ = false;
    str(name);
    clockDriven_ = driven;
    append(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::str(std::string_view utf8) {
    separate();
    append('"');
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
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
    const int n = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    append(std::string_view(buffer, static_cast<std::size_t>(n)));
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view number) {
    separate();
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
