#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rz {

// Writes JSON straight into one string, for the live state that is built several times a
// second on the thread that draws: no document tree, no sorted keys. Alongside it keeps a
// hash of everything written except the values marked as clock-driven, so the caller can
// tell whether the content changed apart from the time.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    // A UTF-8 string, escaped as JSON needs it.
    JsonWriter& str(std::string_view utf8);
    JsonWriter& num(std::int64_t value);
    // A decimal number already spelled as JSON allows ("12.5", "-3").
    JsonWriter& raw(std::string_view number);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    // Values written while set are left out of the content hash (times that move with the
    // clock); their keys still count.
    void setClockDriven(bool on);

    const std::string& text() const { return out_; }
    // A hash of the text without the clock-driven values.
    std::uint64_t contentHash() const;
    void reserve(std::size_t bytes) { out_.reserve(bytes); }

private:
    void separate();
    void append(std::string_view s) { out_ += s; }
    void append(char c) { out_ += c; }

    std::string out_;
    std::vector<unsigned char> first_;  // per open object or array: nothing written in it yet
    bool afterKey_ = false;
    bool clockDriven_ = false;
    std::size_t drivenFrom_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> driven_;  // [begin, end) of clock-driven text
};

}  // namespace rz
