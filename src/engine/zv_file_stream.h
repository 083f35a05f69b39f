#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

// A byte stream with typed, little-endian read and write helpers for the tagged values of
// the tournament state file. It works on an in-memory buffer, which is read from or written
// to a file as a whole.
//
// Reads never run past the end: a value that does not fit in what is left yields 0 (or an
// empty string), leaves the position at the end, and sets Failed(), so a reader can tell a
// real 0 from a file that was cut off inside a value.
class TzvFileStream {
public:
    TzvFileStream() = default;
    explicit TzvFileStream(std::string bytes) : FBytes(std::move(bytes)) {}

    // Replaces the buffer with the file's content; false (and an empty buffer) when the
    // file cannot be read.
    bool LoadFromFile(const std::string& fileName);
    // Writes the buffer through a temporary file renamed over the old one.
    bool SaveToFile(const std::string& fileName) const;

    const std::string& Bytes() const { return FBytes; }
    std::size_t Size() const { return FBytes.size(); }
    std::size_t Position() const { return FPos; }
    std::size_t Remaining() const { return FPos < FBytes.size() ? FBytes.size() - FPos : 0; }
    bool AtEnd() const { return FPos >= FBytes.size(); }
    bool Failed() const { return FFailed; }

    // Strings are stored with a length byte, so a longer text is cut at 255 bytes.
    static constexpr std::size_t kMaxString = 255;

    void WriteTag(std::uint16_t tag);
    // Writes nothing for an empty text.
    void WriteTagString(std::uint16_t tag, std::string_view s);
    void WriteTagWord(std::uint16_t tag, int v);
    void WriteTagInteger(std::uint16_t tag, std::int32_t v);
    void WriteTagSingle(std::uint16_t tag, float v);
    void WriteTagBoolean(std::uint16_t tag, bool b);
    void WriteTagInt64(std::uint16_t tag, std::int64_t v);

    std::uint16_t ReadTag();
    std::string ReadString();
    std::uint16_t ReadWord();
    std::int32_t ReadInteger();
    bool ReadBoolean();
    float ReadSingle();
    std::int64_t ReadInt64();
    // Moves back to an earlier position, to read a value again.
    void Seek(std::size_t pos) {
        if (pos <= FBytes.size()) FPos = pos;
    }
    // Passes over n bytes; fails (and stops at the end) when fewer are left.
    void Skip(std::size_t n);

private:
    void put(std::uint64_t v, int bytes);
    // Reads `bytes` little-endian bytes; 0 and a failure when fewer are left.
    std::uint64_t take(int bytes);

    std::string FBytes;
    std::size_t FPos = 0;
    bool FFailed = false;
};

}  // namespace rz
