/*
 * Implements the in-memory byte stream: each writer appends a 2-byte tag and then a little-endian
 * value to the buffer, and each reader consumes a value at the current position. A short read
 * jumps to the end and sets the failure flag, which no later read clears; only LoadFromFile resets
 * it. LoadFromFile also replaces the whole buffer and resets the position, and SaveToFile writes
 * the buffer as a whole.
 */
#include "engine/zv_file_stream.h"

#include <bit>

#include "base/atomic_file.h"

namespace rz {

bool TzvFileStream::LoadFromFile(const std::string& fileName) {
    FBytes.clear();
    FPos = 0;
    FFailed = false;
    // The buffer is cleared again on failure, so a failed load always leaves it empty, whatever
    // readWholeFile put into it.
    if (readWholeFile(fileName, FBytes, file_limit::kStateFile)) return true;
    FBytes.clear();
    return false;
}

bool TzvFileStream::SaveToFile(const std::string& fileName) const { return writeFileAtomically(fileName, FBytes); }

void TzvFileStream::put(std::uint64_t v, int bytes) {
    // Writes the low byte first and drops bits above the count, so 0x1234 with two bytes becomes
    // 0x34 then 0x12.
    for (int i = 0; i < bytes; ++i) FBytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t TzvFileStream::take(int bytes) {
    const auto n = static_cast<std::size_t>(bytes);
    // Jumping to the end makes every later read fail as well, instead of picking up bytes from the
    // middle of the cut-off value.
    if (Remaining() < n) {
        FPos = FBytes.size();
        FFailed = true;
        return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(FBytes[FPos + i])) << (8 * i);
    FPos += n;
    return v;
}

void TzvFileStream::WriteTag(std::uint16_t tag) { put(tag, 2); }

void TzvFileStream::WriteTagString(std::uint16_t tag, std::string_view s) {
    // No tag is written for an empty text, so a reader has to treat a missing tag as an empty
    // value.
    if (s.empty()) return;
    // A 300-byte text keeps its first 255 bytes, so the size always fits the one length byte.
    if (s.size() > kMaxString) s = s.substr(0, kMaxString);
    WriteTag(tag);
    put(s.size(), 1);
    FBytes.append(s);
}

void TzvFileStream::WriteTagWord(std::uint16_t tag, int v) {
    WriteTag(tag);
    // Only the low 16 bits are kept, so -1 is written as 0xFFFF, and ReadWord gives it back as
    // 65535.
    put(static_cast<std::uint32_t>(v) & 0xFFFFu, 2);
}

void TzvFileStream::WriteTagInteger(std::uint16_t tag, std::int32_t v) {
    WriteTag(tag);
    put(static_cast<std::uint32_t>(v), 4);
}

void TzvFileStream::WriteTagSingle(std::uint16_t tag, float v) {
    WriteTag(tag);
    // Storing the float's bit pattern makes the value round-trip exactly.
    put(std::bit_cast<std::uint32_t>(v), 4);
}

void TzvFileStream::WriteTagBoolean(std::uint16_t tag, bool b) {
    WriteTag(tag);
    put(b ? 1u : 0u, 1);
}

void TzvFileStream::WriteTagInt64(std::uint16_t tag, std::int64_t v) {
    WriteTag(tag);
    put(static_cast<std::uint64_t>(v), 8);
}

std::uint16_t TzvFileStream::ReadTag() { return static_cast<std::uint16_t>(take(2)); }

std::string TzvFileStream::ReadString() {
    const auto length = static_cast<std::size_t>(take(1));
    // A missing length byte has already failed, so there is nothing left to check.
    if (FFailed) return {};
    if (Remaining() < length) {
        FPos = FBytes.size();
        FFailed = true;
        return {};
    }
    std::string s = FBytes.substr(FPos, length);
    FPos += length;
    return s;
}

std::uint16_t TzvFileStream::ReadWord() { return static_cast<std::uint16_t>(take(2)); }

// Going through uint32 restores the sign, so 0xFFFFFFFF reads back as -1.
std::int32_t TzvFileStream::ReadInteger() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(take(4))); }

bool TzvFileStream::ReadBoolean() { return take(1) != 0; }

float TzvFileStream::ReadSingle() { return std::bit_cast<float>(static_cast<std::uint32_t>(take(4))); }

std::int64_t TzvFileStream::ReadInt64() { return static_cast<std::int64_t>(take(8)); }

void TzvFileStream::Skip(std::size_t n) {
    if (Remaining() < n) {
        FPos = FBytes.size();
        FFailed = true;
        return;
    }
    FPos += n;
}

}  // namespace rz
