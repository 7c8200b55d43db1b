// What a stream buffer sends to GL: only the changed stretch of each frame's bytes, new storage only
// when the bytes outgrow it. GL's entry points are swapped for recorders, so no context is needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene_passes.h"

namespace {

using render::scene::FirstDifference;
using render::scene::LastDifference;
using render::scene::StreamBuffer;

struct Call {
    std::string kind;  // "data" (new storage) or "sub"
    size_t offset = 0, bytes = 0;
    std::string sent;  // the bytes a "sub" sent
    bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;

class StreamBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {gl::BindBuffer, gl::BufferData, gl::BufferSubData};
        gl::BindBuffer = [](GLenum, GLuint) {};
        gl::BufferData = [](GLenum, GLsizeiptr bytes, const void*, GLenum) {
            g_calls.push_back({"data", 0, static_cast<size_t>(bytes), {}});
        };
        gl::BufferSubData = [](GLenum, GLintptr offset, GLsizeiptr bytes, const void* data) {
            g_calls.push_back({"sub", static_cast<size_t>(offset), static_cast<size_t>(bytes),
                               std::string(static_cast<const char*>(data), static_cast<size_t>(bytes))});
        };
        render::scene::state::ForgetAll();
        render::scene::state::BeginFrame(this);
        g_calls.clear();
    }
    void TearDown() override {
        gl::BindBuffer = saved_.bind;
        gl::BufferData = saved_.data;
        gl::BufferSubData = saved_.sub;
        render::scene::state::ForgetAll();
    }
    std::vector<Call> Send(const std::string& bytes) {
        g_calls.clear();
        buffer_.Upload(bytes.data(), bytes.size());
        return g_calls;
    }

    StreamBuffer buffer_;
    struct {
        PFNGLBINDBUFFERPROC bind;
        PFNGLBUFFERDATAPROC data;
        PFNGLBUFFERSUBDATAPROC sub;
    } saved_{};
};

TEST(StreamBufferDifference, FindsTheFirstAndLastChangedByteAtAnyPlace) {
    struct Case {
        std::string a, b;
        size_t first, last;  // n when equal
    } cases[] = {
        {"", "", 0, 0},
        {"abc", "abc", 3, 3},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", 20, 20},
        {"abcdefghijklmnopqrst", "Xbcdefghijklmnopqrst", 0, 0},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrsX", 19, 19},
        {"abcdefghijklmnopqrst", "abcdefgXijklmnopqrst", 7, 7},   // the end of a word
        {"abcdefghijklmnopqrst", "abcdefghXjklmnopqrst", 8, 8},   // the start of the next
        {"abcdefghijklmnopqrst", "abcXefghijklmnoXqrst", 3, 15},  // two words apart
        {"abcdefghijklmnopqrst", "abcdefghijklXnopqrst", 12, 12},
        {"ab", "aX", 1, 1},
    };
    for (const Case& c : cases) {
        const auto* a = reinterpret_cast<const uint8_t*>(c.a.data());
        const auto* b = reinterpret_cast<const uint8_t*>(c.b.data());
        EXPECT_EQ(FirstDifference(a, b, c.a.size()), c.first) << c.a << " / " << c.b;
        EXPECT_EQ(LastDifference(a, b, c.a.size()), c.last) << c.a << " / " << c.b;
    }
}

TEST_F(StreamBufferTest, SendsOnlyTheChangedStretchAndNewStorageOnlyWhenOutgrown) {
    const std::string first = "0123456789abcdefghij";
    EXPECT_EQ(Send(first), (std::vector<Call>{{"data", 0, 20, {}}, {"sub", 0, 20, first}}));
    EXPECT_TRUE(Send(first).empty());  // a steady frame sends nothing
    EXPECT_EQ(Send("0123X56789abcdeYghij"), (std::vector<Call>{{"sub", 4, 12, "X56789abcdeY"}}));
    EXPECT_TRUE(Send("0123X56789").empty());  // shorter: what lies past the end is not drawn
    // Longer, still inside the storage: from the first change to the new end.
    EXPECT_EQ(Send("0123X56789abcdefgh"), (std::vector<Call>{{"sub", 10, 8, "abcdefgh"}}));
    // Past the storage: new storage with room to spare, and every byte again.
    const std::string longer(25, 'z');
    EXPECT_EQ(Send(longer), (std::vector<Call>{{"data", 0, 30, {}}, {"sub", 0, 25, longer}}));
    EXPECT_TRUE(Send(longer).empty());
    EXPECT_TRUE(Send("").empty());
    EXPECT_EQ(Send("zz"), (std::vector<Call>{{"sub", 0, 2, "zz"}}));  // nothing kept past the empty frame
}

// Changes far apart go up in calls of their own; a short unchanged run between them goes along.
TEST_F(StreamBufferTest, SplitsTheStretchAtLongUnchangedRuns) {
    constexpr size_t kGap = StreamBuffer::kSplitGap;
    const std::string base(5 * kGap + 40, 'a');
    Send(base + std::string(20, 'c'));  // storage with room for the longer ends below
    Send(base);
    auto with = [&](std::initializer_list<size_t> at, const std::string& tail = {}) {
        std::string s = base + tail;
        for (size_t i : at) s[i] = 'X';
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<size_t, size_t>> runs;  // offset, bytes of each call
    } cases[] = {
        {"two changes a long run apart", with({3, 3 + 2 * kGap}), {{3, 1}, {3 + 2 * kGap, 1}}},
        {"two changes a short run apart", with({3, 3 + kGap / 2}), {{3, kGap / 2 + 1}}},
        {"three stretches",
         with({0, 1, 2 * kGap, 3 * kGap + 39}),
         {{0, 2}, {2 * kGap, 1}, {3 * kGap + 39, 1}}},
        {"a change and a longer end", with({5}, std::string(10, 'b')), {{5, 1}, {base.size(), 10}}},
        {"a change next to a longer end", with({base.size() - 3}, "bb"), {{base.size() - 3, 5}}},
    };
    for (const Case& c : cases) {
        const std::vector<Call> calls = Send(c.bytes);
        ASSERT_EQ(calls.size(), c.runs.size()) << c.what;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kind, "sub") << c.what;
            EXPECT_EQ(calls[i].offset, c.runs[i].first) << c.what;
            EXPECT_EQ(calls[i].bytes, c.runs[i].second) << c.what;
            EXPECT_EQ(calls[i].sent, c.bytes.substr(c.runs[i].first, c.runs[i].second)) << c.what;
        }
        Send(base);
        EXPECT_TRUE(Send(base).empty()) << c.what << ": what was kept matches what was sent";
    }
}

}  // namespace
