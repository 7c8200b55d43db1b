// Little-endian fixed-width integers, LEB128 varints and length-prefixed text, for the small
// binary files the engine writes (replays, their saved state). The reader checks every bound; once a
// read fails it stays failed and returns zeros, so a caller checks Ok() once at the end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

class ByteWriter {
public:
    std::string bytes;
    void Fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<char>(v));
    }
    void F32(float f) {
        uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        Fixed(b, 4);
    }
    void F64(double d) {
        uint64_t b = 0;
        std::memcpy(&b, &d, sizeof b);
        Fixed(b, 8);
    }
    void Text(const std::string& s) {
        Varint(s.size());
        bytes += s;
    }
};

// Reads the body; every read checks the bounds, and a failed read sticks.
class ByteReader {
public:
    ByteReader(const char* data, size_t size) : p_(data), end_(data + size) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return p_ == end_; }
    uint64_t Fixed(int n) {
        if (!ok_ || end_ - p_ < n) return Bad();
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(p_[i])) << (8 * i);
        p_ += n;
        return v;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!ok_ || p_ == end_) return Bad();
            const auto b = static_cast<unsigned char>(*p_++);
            if (shift == 63 && b > 1) return Bad();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return Bad();
    }
    uint64_t Count(uint64_t max) {
        const uint64_t n = Varint();
        return n <= max ? n : Bad();
    }
    float F32() {
        const auto b = static_cast<uint32_t>(Fixed(4));
        float f = 0;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }
    double F64() {
        const uint64_t b = Fixed(8);
        double d = 0;
        std::memcpy(&d, &b, sizeof d);
        return d;
    }
    std::string Text() {
        const uint64_t n = Varint();
        if (!ok_ || n > static_cast<uint64_t>(end_ - p_)) {
            Bad();
            return {};
        }
        std::string s(p_, static_cast<size_t>(n));
        p_ += n;
        return s;
    }

private:
    uint64_t Bad() {
        ok_ = false;
        return 0;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

}  // namespace engine
