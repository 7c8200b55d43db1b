/*
 * Checks that a recorded match survives being encoded, written to a file or turned into URL text,
 * and that bad input is refused with a specific reason. SampleReplay builds a recording that uses
 * each part of the format, and most tests encode it, alter the bytes or the contents, and look at
 * the error from decoding. The digest test pins which data files change a folder's fingerprint.
 * The last test does a similar round trip for a snapshot of the settings and save stores.
 */
#include "engine/replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

namespace {

// Needs at least one frame, since the last event sits on frames - 1, which would wrap around for
// 0. The stick value changes every 23 frames and starts over after 192, so frame 46 holds 2.
engine::Replay SampleReplay(uint32_t frames) {
    engine::Replay r;
    r.dataDigest = 0x0123456789ABCDEFull;
    r.seed = 0xFEDCBA9876543210ull;
    r.screenWidth = 1080;
    r.screenHeight = 1920;
    r.stage = 7;
    r.clock = {12345, 205.75, 206.5, 1.0f, 1.0f / 60, 1.0f / 60};
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once. The second state is empty on purpose, to show that it is kept too.
    r.states = {{"storage", std::string("\0\1binary\xff", 9)}, {"other", ""}};
    // A stick that turns now and then, as a thumb does: runs of a few to a few dozen frames.
    for (uint32_t i = 0; i < frames; ++i) r.stick.push_back(static_cast<uint16_t>((i / 23) % 193));
    using Kind = engine::ReplayPointerEvent::Kind;
    // Several events share a frame, so their order within it has to survive as well.
    r.pointer = {{0, Kind::Down, 540.5f, 1190.25f},
                 {1, Kind::Up, 540.5f, 1190.25f},
                 {1, Kind::Move, 20.25f, 30},
                 {2, Kind::Pause},
                 {2, Kind::Resume},
                 {2, Kind::Back},
                 {2, Kind::Screen, 720, 1280},
                 {frames - 1, Kind::Down, 3, 4}};
    return r;
}

TEST(Replay, RoundTripsEveryField) {
    const engine::Replay original = SampleReplay(600);
    engine::Replay back;
    ASSERT_EQ(engine::DecodeReplay(engine::EncodeReplay(original), back), engine::ReplayError::None);
    EXPECT_EQ(back, original);
    ASSERT_NE(back.State("storage"), nullptr);
    // All 9 bytes are back, so the zero byte in front did not cut the state short.
    EXPECT_EQ(back.State("storage")->size(), 9u);
    EXPECT_EQ(back.State("missing"), nullptr);
}

TEST(Replay, ThreeMinutesStayWellUnderEightKilobytes) {
    // Makes 10800 frames. At two bytes each the stick alone would take 21600 bytes, so the limit
    // holds only if its 470 runs are packed together.
    const std::string bytes = engine::EncodeReplay(SampleReplay(3 * 60 * 60));
    EXPECT_LT(bytes.size(), 4096u);
}

TEST(Replay, RefusesDamagedForms) {
    const std::string good = engine::EncodeReplay(SampleReplay(300));
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        engine::ReplayError expected;
    };
    // A matching start that ends too soon counts as truncated, while a wrong start is not a replay
    // at all. One byte missing and one byte too many give different errors, so the decoder has to
    // know how long the body should be.
    const Case cases[] = {
        {"empty", [] { return std::string(); }, engine::ReplayError::Empty},
        {"magic only in part", [&] { return good.substr(0, 2); }, engine::ReplayError::Truncated},
        {"header cut", [&] { return good.substr(0, 9); }, engine::ReplayError::Truncated},
        {"body cut", [&] { return good.substr(0, good.size() - 1); }, engine::ReplayError::Truncated},
        {"trailing bytes", [&] { return good + "x"; }, engine::ReplayError::Damaged},
        {"random bytes", [] { return std::string("\x93\x11\xfe\x02 lorem ipsum dolor", 21); },
         engine::ReplayError::NotAReplay},
        {"other file", [] { return std::string("{\"stage\":1}\n"); }, engine::ReplayError::NotAReplay},
        {"unknown version",
         [&] {
             std::string b = good;
             // Byte 4 holds the version, which must be reported as unknown rather than as damage.
             b[4] = 99;
             return b;
         },
         engine::ReplayError::UnknownVersion},
        {"flipped body byte",
         [&] {
             std::string b = good;
             // Flips a single bit in the middle of the data, which only the checksum can be relied
             // on to notice.
             b[b.size() / 2] ^= 0x10;
             return b;
         },
         engine::ReplayError::Damaged},
        {"flipped checksum byte",
         [&] {
             std::string b = good;
             b[11] ^= 0x01;
             return b;
         },
         engine::ReplayError::Damaged},
    };
    for (const Case& c : cases) {
        engine::Replay out;
        EXPECT_EQ(engine::DecodeReplay(c.bytes(), out), c.expected) << c.name;
        // A refused replay must leave nothing half read in the output.
        EXPECT_EQ(out, engine::Replay()) << c.name;
        EXPECT_STRNE(engine::Describe(c.expected), "") << c.name;
    }
}

// A body whose checksum is right but whose contents lie (a hand-made file): refused, never read past.
TEST(Replay, RefusesABodyThatDoesNotParse) {
    engine::Replay r = SampleReplay(10);
    r.stick.clear();  // zero frames, yet a pointer event on frame 9
    engine::Replay out;
    // Encoding does not check the contents, so the mismatch between frames and events has to be
    // caught when decoding.
    EXPECT_EQ(engine::DecodeReplay(engine::EncodeReplay(r), out), engine::ReplayError::Damaged);
}

// Events a recording never writes: an unknown kind, a screen of no size, of half a pixel, too large.
TEST(Replay, RefusesEventsNoRecordingMakes) {
    using Kind = engine::ReplayPointerEvent::Kind;
    const engine::ReplayPointerEvent cases[] = {
        {3, static_cast<Kind>(7), 0, 0}, {3, Kind::Screen, 0, 0},       {3, Kind::Screen, 720.5f, 1280},
        {3, Kind::Screen, 720, 16385},   {3, Kind::Screen, -720, 1280}, {3, Kind::Screen, 720, NAN},
    };
    for (const engine::ReplayPointerEvent& e : cases) {
        engine::Replay r = SampleReplay(10);
        r.pointer.push_back(e);
        engine::Replay out;
        EXPECT_EQ(engine::DecodeReplay(engine::EncodeReplay(r), out), engine::ReplayError::Damaged)
            << static_cast<int>(e.kind) << " " << e.x << "x" << e.y;
    }
}

TEST(Replay, ReadsFilesAndSaysWhyNot) {
    test_support::TempDir dir;
    const std::string bytes = engine::EncodeReplay(SampleReplay(30));
    ASSERT_TRUE(engine::WriteReplayFile(dir / "m.replay", bytes));
    std::string read;
    EXPECT_EQ(engine::ReadReplayBytes(dir / "m.replay", read), engine::ReplayError::None);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(engine::ReadReplayBytes(dir / "none.replay", read), engine::ReplayError::Missing);
    EXPECT_EQ(engine::ReadReplayBytes(dir.Path(), read), engine::ReplayError::Directory);
    // A device that never ends: it must be turned down, not read until memory runs out.
    EXPECT_EQ(engine::ReadReplayBytes("/dev/zero", read), engine::ReplayError::Unreadable);
    dir.Write("huge.replay", "THRP");
    // One byte over the limit, to pin the exact boundary.
    std::filesystem::resize_file(dir / "huge.replay", engine::kMaxReplayFileBytes + 1);  // sparse
    EXPECT_EQ(engine::ReadReplayBytes(dir / "huge.replay", read), engine::ReplayError::TooLarge);
    // The buffer still held the bytes of the first, successful read, so being empty now shows that
    // a failed read clears it.
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(engine::WriteReplayFile(dir / "no/such/folder.replay", bytes));
}

TEST(Replay, Base64UrlRoundTripsAndRefusesOtherText) {
    // Lengths 0 to 7 cover each remainder by three, and so each form the end of the text can take
    // without padding.
    for (size_t n = 0; n < 8; ++n) {
        std::string bytes;
        for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(0xF0 + i * 7));
        const std::string text = engine::ToBase64Url(bytes);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        std::string back;
        ASSERT_TRUE(engine::FromBase64Url(text, back)) << n;
        EXPECT_EQ(back, bytes);
    }
    const std::string replay = engine::EncodeReplay(SampleReplay(100));
    std::string back;
    ASSERT_TRUE(engine::FromBase64Url(engine::ToBase64Url(replay), back));
    EXPECT_EQ(back, replay);
    // Besides characters outside the URL alphabet, this holds texts of length 1 and 5: one
    // character left over carries only 6 bits, too few for a byte.
    for (const char* bad : {"ab+c", "a", "ab=c", "ab c", "abcde"})
        EXPECT_FALSE(engine::FromBase64Url(bad, back)) << bad;
}

// The digest follows what the match reads: gameplay data and the English texts, not models or
// other languages, so a new translation leaves shared replays playable.
TEST(Replay, FolderDigestFollowsOnlyWhatTheMatchReads) {
    test_support::TempDir dir;
    std::filesystem::create_directories(dir / "i18n");
    std::filesystem::create_directories(dir / "models");
    // Folders without any files count as no data, which gives 0.
    EXPECT_EQ(engine::FolderDigest(dir.Path()), 0u);
    dir.Write("arena.json", "{\"speed\": 1}");
    dir.Write("i18n/en.json", "{\"a\": \"A\"}");
    const uint64_t base = engine::FolderDigest(dir.Path());
    EXPECT_NE(base, 0u);
    dir.Write("i18n/de.json", "{\"a\": \"B\"}");
    dir.Write("models/member.glb", "glTF");
    EXPECT_EQ(engine::FolderDigest(dir.Path()), base);
    struct Change {
        const char* file;
        const char* bytes;
    };
    for (const Change& c : {Change{"arena.json", "{\"speed\": 2}"}, Change{"i18n/en.json", "{\"a\": \"C\"}"},
                            Change{"levels.json", "{}"}}) {
        // Each change is made in its own copy, so a differing digest can come only from that one
        // file. A file that is added counts just like one that is edited.
        test_support::TempDir other;
        std::filesystem::copy(dir.Path(), other.Path(), std::filesystem::copy_options::recursive);
        other.Write(c.file, c.bytes);
        EXPECT_NE(engine::FolderDigest(other.Path()), base) << c.file;
    }
}

}  // namespace

#include "engine/memory_storage.h"
#include "engine/storage_snapshot.h"

namespace {

TEST(StorageSnapshot, RestoresEveryTypeAndRefusesGarbage) {
    engine::MemoryStorage from;
    from.Settings().SetInt("Money", -7);
    from.Settings().SetInt("Big", 2147483647);
    from.Settings().SetFloat("Volume", 0.25f);
    from.Settings().SetString("Name", "a\nb");
    from.Save().SetInt("Color", 2);
    from.Save().SetFloat("F", -1.5f);
    from.Save().SetString("S", "");
    from.Save().SetBool("B", true);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    from.Save().SetIntList("L", {0, -1, 2147483647, -2147483647 - 1});
    const std::string bytes = engine::SnapshotStorage(from.Settings(), from.Save());
    engine::MemoryStorage to;
    ASSERT_TRUE(engine::RestoreStorage(bytes, to.Settings(), to.Save()));
    // Taking a snapshot of the restored stores and comparing the bytes also covers the values that
    // are not read one by one below.
    EXPECT_EQ(engine::SnapshotStorage(to.Settings(), to.Save()), bytes);
    EXPECT_EQ(to.Settings().GetInt("Money"), -7);
    EXPECT_EQ(to.Settings().GetString("Name"), "a\nb");
    EXPECT_EQ(to.Save().GetIntList("L"), (std::vector<int>{0, -1, 2147483647, -2147483647 - 1}));
    EXPECT_EQ(to.Save().GetBool("B"), true);
    for (const std::string& bad :
         {std::string(), std::string("\x02"), bytes.substr(0, bytes.size() - 1), bytes + "x"}) {
        // A new storage for each bad input, so nothing from an earlier attempt can affect the
        // next.
        engine::MemoryStorage junk;
        EXPECT_FALSE(engine::RestoreStorage(bad, junk.Settings(), junk.Save())) << bad.size();
    }
}

}  // namespace
