/*
 * Packs RGBA pixels losslessly into a byte stream of small operations and unpacks them again. Both
 * directions walk the pixels in order, keeping the previous pixel and a table of 64 recent colours
 * that start zeroed and must stay in step. PackPixels takes the shortest operation that fits, and
 * UnpackPixels checks its bounds and reports a malformed stream. PixelHash gives callers a
 * checksum of the unpacked bytes.
 */
#include "render/ui_atlas_cells.h"

#include <array>
#include <cstring>

namespace render {
namespace {
// Operation tags: the top two bits, or a whole byte for literals.
constexpr uint8_t kIndex = 0x00;  // low 6 bits: a slot of the recent colours
constexpr uint8_t kDiff = 0x40;   // 2 bits each: red, green, blue steps of -2..1
constexpr uint8_t kLuma = 0x80;   // 6 bits green step -32..31, then a byte: red and blue minus it, -8..7
constexpr uint8_t kRun = 0xc0;    // low 6 bits: the last pixel 1..62 times
constexpr uint8_t kRgb = 0xfe;    // three bytes follow, alpha unchanged
constexpr uint8_t kRgba = 0xff;   // four bytes follow
// Run lengths are stored less one, so 62 becomes 0xfd; 63 and 64 would collide with kRgb and
// kRgba.
constexpr int kMaxRun = 62;

struct Px {
    uint8_t c[4] = {0, 0, 0, 0};
    bool operator==(const Px& o) const { return std::memcmp(c, o.c, 4) == 0; }
    bool operator!=(const Px& o) const { return !(*this == o); }
};

// Part of the format: both directions must compute the same slot. Opaque white sums to 6630 and
// lands in slot 38.
int Slot(const Px& p) {
    return (p.c[0] * 3 + p.c[1] * 5 + p.c[2] * 7 + p.c[3] * 11) % 64;
}

// The wrapped step from `b` to `a`, as the decoder adds it back modulo 256.
int Step(uint8_t a, uint8_t b) {
    // Going from 255 to 0 counts as +1, so a wrap still fits a short operation.
    return static_cast<int8_t>(static_cast<uint8_t>(a - b));
}

void PutChange(std::vector<uint8_t>& out, const Px& p, const Px& prev) {
    // Only kRgba carries alpha, so this test has to precede the others.
    if (p.c[3] != prev.c[3]) {
        out.push_back(kRgba);
        out.insert(out.end(), p.c, p.c + 4);
        return;
    }
    const int dr = Step(p.c[0], prev.c[0]), dg = Step(p.c[1], prev.c[1]), db = Step(p.c[2], prev.c[2]);
    const int rg = dr - dg, bg = db - dg;
    if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
        out.push_back(static_cast<uint8_t>(kDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
    } else if (dg >= -32 && dg <= 31 && rg >= -8 && rg <= 7 && bg >= -8 && bg <= 7) {
        // From (100, 100, 100) to (110, 112, 109) the steps are 10, 12, 9: green gives 0x80 | 44 =
        // 0xac, and the differences -2 and -3 give 0x65.
        out.push_back(static_cast<uint8_t>(kLuma | (dg + 32)));
        out.push_back(static_cast<uint8_t>((rg + 8) << 4 | (bg + 8)));
    } else {
        out.push_back(kRgb);
        out.insert(out.end(), p.c, p.c + 3);
    }
}
}  // namespace

std::vector<uint8_t> PackPixels(const uint8_t* rgba, size_t pixels) {
    std::vector<uint8_t> out;
    std::array<Px, 64> recent{};
    Px prev;
    int run = 0;
    for (size_t i = 0; i < pixels; ++i) {
        Px p;
        std::memcpy(p.c, rgba + i * 4, 4);
        if (p == prev) {
            // A run is cut at the limit: 130 equal pixels become 62, 62 and 6.
            if (++run == kMaxRun) {
                out.push_back(static_cast<uint8_t>(kRun | (run - 1)));
                run = 0;
            }
            continue;
        }
        if (run > 0) {
            out.push_back(static_cast<uint8_t>(kRun | (run - 1)));
            run = 0;
        }
        const int slot = Slot(p);
        if (recent[static_cast<size_t>(slot)] == p) {
            out.push_back(static_cast<uint8_t>(kIndex | slot));
        } else {
            recent[static_cast<size_t>(slot)] = p;
            PutChange(out, p, prev);
        }
        prev = p;
    }
    if (run > 0) out.push_back(static_cast<uint8_t>(kRun | (run - 1)));
    return out;
}

bool UnpackPixels(const uint8_t* data, size_t size, uint8_t* rgba, size_t pixels) {
    std::array<Px, 64> recent{};
    Px prev;
    size_t at = 0, done = 0;
    while (done < pixels) {
        if (at >= size) return false;
        const uint8_t op = data[at++];
        size_t count = 1;
        Px p = prev;
        // Tested before the two-bit tags, because these bytes also carry the bits of kRun.
        if (op == kRgb || op == kRgba) {
            const size_t n = op == kRgb ? 3 : 4;
            if (size - at < n) return false;
            std::memcpy(p.c, data + at, n);
            at += n;
        } else if ((op & 0xc0) == kIndex) {
            p = recent[op & 0x3f];
        } else if ((op & 0xc0) == kDiff) {
            p.c[0] = static_cast<uint8_t>(p.c[0] + ((op >> 4) & 3) - 2);
            p.c[1] = static_cast<uint8_t>(p.c[1] + ((op >> 2) & 3) - 2);
            p.c[2] = static_cast<uint8_t>(p.c[2] + (op & 3) - 2);
        } else if ((op & 0xc0) == kLuma) {
            if (at >= size) return false;
            const int dg = (op & 0x3f) - 32, next = data[at++];
            p.c[0] = static_cast<uint8_t>(p.c[0] + dg + (next >> 4) - 8);
            p.c[1] = static_cast<uint8_t>(p.c[1] + dg);
            p.c[2] = static_cast<uint8_t>(p.c[2] + dg + (next & 15) - 8);
        } else {
            count = static_cast<size_t>(op & 0x3f) + 1;
            // Keeps a bad run from writing past the output.
            if (count > pixels - done) return false;
        }
        // Done for every operation; after a run or an index the slot already holds this colour, so
        // the table still matches the packer's.
        recent[static_cast<size_t>(Slot(p))] = p;
        for (size_t k = 0; k < count; ++k, ++done) std::memcpy(rgba + done * 4, p.c, 4);
        prev = p;
    }
    // Leftover bytes also count as failure. On false, rgba may be partly written.
    return at == size;
}

uint32_t PixelHash(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

}  // namespace render
