/*
 * Turns a replay into a checksummed byte string and back, moves such bytes to and from files and
 * URL-safe text, and digests a data folder. EncodeReplay builds the body first, then puts the
 * header in front: magic, version, body length, checksum. DecodeReplay checks these in that order
 * before DecodeBody parses a field, and both sides must list the body's fields in the same order.
 * Reading a file only fetches its bytes; decoding them is a separate call.
 */
#include "engine/replay.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/byte_codec.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'T', 'H', 'R', 'P'};
constexpr size_t kHeaderSize = 4 + 2 + 4 + 4;
// Far above any real match (19 hours of frames), so a damaged count cannot make us allocate wildly.
constexpr uint64_t kMaxItems = 1u << 22;

// FNV-1a. The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
// would make the sum differ between platforms.
uint32_t Fnv32(const char* data, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 16777619u;
    return h;
}

// Run-length coding: the codes 5, 5, 5, 4 are two runs, written as 2, then 10 and 3 (change +5,
// length 3), then 1 and 1 (change -1, length 1).
void EncodeStick(ByteWriter& w, const std::vector<uint16_t>& stick) {
    std::vector<std::pair<uint16_t, uint32_t>> runs;
    for (uint16_t code : stick) {
        if (!runs.empty() && runs.back().first == code)
            ++runs.back().second;
        else
            runs.push_back({code, 1});
    }
    w.Varint(runs.size());
    int previous = 0;
    for (const auto& [code, length] : runs) {
        // A stick mostly turns a little at a time: the change from the last run is a small number.
        const int change = code - previous;
        previous = code;
        // Zigzag: the changes 0, -1, 1, -2 become 0, 1, 2, 3, so a small step either way stays a
        // small unsigned number.
        w.Varint(change >= 0 ? static_cast<uint64_t>(change) * 2 : static_cast<uint64_t>(-change) * 2 - 1);
        w.Varint(length);
    }
}

bool DecodeStick(ByteReader& r, uint32_t frames, std::vector<uint16_t>& stick) {
    const uint64_t runs = r.Count(frames);
    stick.reserve(frames);
    int64_t code = 0;
    for (uint64_t i = 0; i < runs && r.Ok(); ++i) {
        // The largest value the encoder writes: a change from 0 to 65535, doubled.
        const uint64_t zigzag = r.Count(2 * 0xFFFF);
        // Undoes the zigzag: 3 gives -2, 4 gives 2. The sum is signed and wide, so a bad change
        // that leaves the 16-bit range is seen below, before the cast.
        code += (zigzag & 1) ? -static_cast<int64_t>((zigzag + 1) / 2) : static_cast<int64_t>(zigzag / 2);
        // Bounded by the frames still to fill. The encoder writes no empty runs, so a zero length
        // is refused.
        const uint64_t length = r.Count(frames - stick.size());
        if (length == 0 || code < 0 || code > 0xFFFF) return false;
        stick.insert(stick.end(), static_cast<size_t>(length), static_cast<uint16_t>(code));
    }
    return r.Ok() && stick.size() == frames;
}

// On false, `out` may be partly filled; DecodeReplay resets it.
bool DecodeBody(ByteReader& r, Replay& out) {
    out.dataDigest = r.Fixed(8);
    out.seed = r.Varint();
    out.screenWidth = static_cast<uint32_t>(r.Count(1u << 16));
    out.screenHeight = static_cast<uint32_t>(r.Count(1u << 16));
    out.stage = static_cast<uint32_t>(r.Count(0xFFFFFFFFu));
    out.clock.frameCount = r.Varint();
    out.clock.time = r.F64();
    out.clock.unscaledTime = r.F64();
    out.clock.timeScale = r.F32();
    out.clock.deltaTime = r.F32();
    out.clock.unscaledDeltaTime = r.F32();
    // Read ahead of the stick and the events because it bounds both: one stick code per frame, and
    // no event at or past this count.
    const auto frames = static_cast<uint32_t>(r.Count(kMaxItems));
    const uint64_t states = r.Count(64);
    for (uint64_t i = 0; i < states && r.Ok(); ++i) {
        std::string name = r.Text();
        std::string bytes = r.Text();
        out.states.emplace_back(std::move(name), std::move(bytes));
    }
    if (!r.Ok() || !DecodeStick(r, frames, out.stick)) return false;
    const uint64_t events = r.Count(kMaxItems);
    uint64_t frame = 0;
    for (uint64_t i = 0; i < events && r.Ok(); ++i) {
        // Events store the gap from the one before: gaps 3, 0, 2 give frames 3, 3, 5.
        frame += r.Count(frames);
        const uint64_t kind = r.Fixed(1);
        ReplayPointerEvent e;
        e.frame = static_cast<uint32_t>(frame);
        e.kind = static_cast<ReplayPointerEvent::Kind>(kind);
        e.x = r.F32();
        e.y = r.F32();
        // Kinds above Screen are refused, so one added after it in the enum needs this bound
        // moved. The screen test that follows is written as a negated range so that NaN fails too,
        // and the range comes before the int casts, which are undefined for values an int cannot
        // hold.
        if (frame >= frames || kind > static_cast<uint64_t>(ReplayPointerEvent::Kind::Screen)) return false;
        // A screen is whole pixels within what a recording accepts.
        if (e.kind == ReplayPointerEvent::Kind::Screen &&
            !(e.x >= kMinReplayScreen && e.x <= kMaxReplayScreen && e.y >= kMinReplayScreen &&
              e.y <= kMaxReplayScreen && e.x == static_cast<float>(static_cast<int>(e.x)) &&
              e.y == static_cast<float>(static_cast<int>(e.y))))
            return false;
        out.pointer.push_back(e);
    }
    // Bytes left over after the last event also make the body invalid.
    return r.Ok() && r.AtEnd();
}

}  // namespace

// The pointer leads into `states` and lasts only until that list changes. Null when the name is
// absent; the first entry wins if a name occurs twice.
const std::string* Replay::State(const std::string& name) const {
    for (const auto& [n, bytes] : states)
        if (n == name) return &bytes;
    return nullptr;
}

// No default case, so a compiler can warn when a new error has no text; the last return serves
// values outside the enum.
const char* Describe(ReplayError error) {
    switch (error) {
        case ReplayError::None:
            return "a replay";
        case ReplayError::Missing:
            return "no such file";
        case ReplayError::Directory:
            return "a directory, not a replay file";
        case ReplayError::Unreadable:
            return "could not be read as a replay file";
        case ReplayError::TooLarge:
            return "far too large for a replay";
        case ReplayError::Empty:
            return "empty file, not a replay";
        case ReplayError::NotAReplay:
            return "not a replay (no replay header)";
        case ReplayError::UnknownVersion:
            return "a replay of an unknown version (made by another build)";
        case ReplayError::Truncated:
            return "truncated replay (shorter than its header says)";
        case ReplayError::Damaged:
            return "damaged replay (checksum or contents do not match)";
    }
    return "not a replay";
}

std::string EncodeReplay(const Replay& replay) {
    ByteWriter body;
    body.Fixed(replay.dataDigest, 8);
    body.Varint(replay.seed);
    body.Varint(replay.screenWidth);
    body.Varint(replay.screenHeight);
    body.Varint(replay.stage);
    body.Varint(replay.clock.frameCount);
    body.F64(replay.clock.time);
    body.F64(replay.clock.unscaledTime);
    body.F32(replay.clock.timeScale);
    body.F32(replay.clock.deltaTime);
    body.F32(replay.clock.unscaledDeltaTime);
    // DecodeStick refuses the replay unless this equals the number of stick codes.
    body.Varint(replay.Frames());
    body.Varint(replay.states.size());
    for (const auto& [name, bytes] : replay.states) {
        body.Text(name);
        body.Text(bytes);
    }
    EncodeStick(body, replay.stick);
    body.Varint(replay.pointer.size());
    uint32_t previous = 0;
    for (const ReplayPointerEvent& e : replay.pointer) {
        // The subtraction relies on that order: frame 3 after frame 5 would wrap to a huge gap.
        body.Varint(e.frame - previous);  // events are kept in frame order
        previous = e.frame;
        body.Fixed(static_cast<uint8_t>(e.kind), 1);
        body.F32(e.x);
        body.F32(e.y);
    }
    ByteWriter file;
    file.bytes.append(kMagic, sizeof kMagic);
    file.Fixed(kReplayVersion, 2);
    file.Fixed(body.bytes.size(), 4);
    file.Fixed(Fnv32(body.bytes.data(), body.bytes.size()), 4);
    return file.bytes + body.bytes;
}

ReplayError DecodeReplay(const std::string& bytes, Replay& out) {
    out = Replay();
    if (bytes.empty()) return ReplayError::Empty;
    // Too short for the magic, so the bytes present decide: "TH" is a truncated replay, "TX" is no
    // replay.
    if (bytes.size() < sizeof kMagic)
        return std::memcmp(bytes.data(), kMagic, bytes.size()) == 0 ? ReplayError::Truncated
                                                                    : ReplayError::NotAReplay;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return ReplayError::NotAReplay;
    if (bytes.size() < kHeaderSize) return ReplayError::Truncated;
    ByteReader header(bytes.data() + sizeof kMagic, kHeaderSize - sizeof kMagic);
    const uint64_t version = header.Fixed(2);
    const uint64_t length = header.Fixed(4);
    const auto checksum = static_cast<uint32_t>(header.Fixed(4));
    // Tested before length and checksum, so a file of another version is reported as that and not
    // as damaged.
    if (version != kReplayVersion) return ReplayError::UnknownVersion;
    const size_t available = bytes.size() - kHeaderSize;
    // A 100-byte file has 86 bytes of body: a header saying 90 means truncated, one saying 80
    // means damaged.
    if (available < length) return ReplayError::Truncated;
    if (available > length) return ReplayError::Damaged;
    const char* body = bytes.data() + kHeaderSize;
    if (Fnv32(body, available) != checksum) return ReplayError::Damaged;
    ByteReader r(body, available);
    // A matching checksum does not prove the fields valid, so parsing can still fail.
    if (!DecodeBody(r, out)) {
        out = Replay();
        return ReplayError::Damaged;
    }
    return ReplayError::None;
}

ReplayError ReadReplayBytes(const std::string& path, std::string& out) {
    out.clear();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? ReplayError::Missing : ReplayError::Unreadable;
    if (S_ISDIR(st.st_mode)) return ReplayError::Directory;
    // A device or a pipe could be read forever.
    if (!S_ISREG(st.st_mode)) return ReplayError::Unreadable;
    if (static_cast<uint64_t>(st.st_size) > kMaxReplayFileBytes) return ReplayError::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReplayError::Unreadable;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The size is tested again because the file can grow between stat and the read.
    if (in.bad() || out.size() > kMaxReplayFileBytes) {
        out.clear();
        return ReplayError::Unreadable;
    }
    return ReplayError::None;
}

bool WriteReplayFile(const std::string& path, const std::string& bytes) {
    // Written aside and renamed, so a failed write never leaves half a replay under the name.
    const std::string temp = path + ".part";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the test: write may only fill the buffer, and a full disk can first show
        // here.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    // The temporary file sits beside the target, so the rename stays within one directory.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

namespace {
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}

std::string ToBase64Url(const std::string& bytes) {
    std::string out;
    // Exact length without padding: 1, 2 and 3 bytes take 2, 3 and 4 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : bytes) {
        // Old bits fall off the top of `acc`; only the lowest `bits` of it are still to be
        // written.
        acc = (acc << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kBase64Url[(acc >> bits) & 0x3F]);
        }
    }
    // The last 2 or 4 bits are filled up with zeros: the byte 0x4D gives 19 and then 16, "TQ".
    if (bits > 0) out.push_back(kBase64Url[(acc << (6 - bits)) & 0x3F]);
    return out;
}

// On false, `out` may hold the bytes decoded so far.
bool FromBase64Url(const std::string& text, std::string& out) {
    out.clear();
    if (text.size() % 4 == 1) return false;  // no byte ends there
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const char* at = std::strchr(kBase64Url, c);
        // strchr also finds the alphabet's terminator, so a zero character needs its own test.
        if (c == '\0' || !at) return false;
        acc = (acc << 6) | static_cast<uint32_t>(at - kBase64Url);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // The 2 or 4 bits that may remain are the encoder's fill and are dropped.
    return true;
}

bool DigestSkips(const std::string& relativePath) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    auto under = [&relativePath](const char* folder) { return relativePath.rfind(folder, 0) == 0; };
    return under("models/") || (under("i18n/") && relativePath != "i18n/en.json");
}

// 64-bit FNV-1a over names, sizes and contents; 0 when there is no file to count. Changing what
// DigestSkips leaves out changes the digest.
uint64_t FolderDigest(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) {
            // The generic form has forward slashes on every platform, as the prefixes in
            // DigestSkips expect.
            std::string name = fs::relative(it->path(), dir, ec).generic_string();
            if (!DigestSkips(name)) files.push_back(std::move(name));
        }
    if (files.empty()) return 0;
    // Directory order is unspecified, so without sorting equal folders could give different
    // digests.
    std::sort(files.begin(), files.end());
    uint64_t h = 14695981039346656037ull;
    auto add = [&h](const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    };
    for (const std::string& name : files) {
        add(name.c_str(), name.size() + 1);  // with its terminator, so names cannot run into contents
        std::ifstream in(fs::path(dir) / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const uint64_t size = bytes.size();
        // The size goes in ahead of the contents, so the end of one file cannot pass for the next
        // file's name.
        add(reinterpret_cast<const char*>(&size), sizeof size);
        add(bytes.data(), bytes.size());
    }
    return h;
}

}  // namespace engine
