/*
 * Sends log lines to a process-wide list of sinks and provides the stderr, file and capturing
 * ones. Write passes a message to the sinks in the order they were added, and of the sinks here
 * only the stderr one filters by level. The sinks, the next id and the stderr level live in one
 * shared state. LogCapture adds its own sink there and may raise the level, then undoes both when
 * it is destroyed.
 */
#include "engine/log.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

struct Entry {
    int id;
    std::unique_ptr<LogSink> sink;
};

struct State {
    std::vector<Entry> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
    bool defaultInstalled = false;
};

// Built on the first call, so code that runs during static initialisation can already log.
State& GetState() {
    static State state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error";
        case LogLevel::Warning: return "warning";
        default: return "info";
    }
}

class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        // The threshold is read for each line, so a change applies at once. Levels rise from Info
        // to Error: a Warning threshold drops Info alone.
        if (level < GetState().stderrLevel) return;
        // A string_view need not end in a NUL, so its length is passed as the precision.
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
};

class FileSink final : public LogSink {
public:
    // Takes over an open file, which must not be null, and closes it when the sink is destroyed.
    explicit FileSink(std::FILE* f) : file_(f) {}
    ~FileSink() override { std::fclose(file_); }
    void Write(LogLevel level, std::string_view message) override {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::tm tm{};
        gmtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
        std::fprintf(file_, "%s %s: %.*s\n", stamp, LevelName(level), static_cast<int>(message.size()),
                     message.data());
        // Flushed after each line, so earlier lines are not lost in the buffer if the program
        // crashes.
        std::fflush(file_);
    }

private:
    std::FILE* file_;
};

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
    State& s = GetState();
    if (!s.defaultInstalled && s.sinks.empty()) {
        // Nobody set up the log: still say it on stderr.
        StderrSink().Write(level, message);
        return;
    }
    for (auto& e : s.sinks) e.sink->Write(level, message);
}

void Error(std::string_view message) { Write(LogLevel::Error, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Info(std::string_view message) { Write(LogLevel::Info, message); }

int AddSink(std::unique_ptr<LogSink> sink) {
    State& s = GetState();
    // Ids are not reused, so removing the same one twice does nothing the second time.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    auto& sinks = GetState().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

bool InitDefault(LogLevel stderrLevel, const std::string& filePath) {
    State& s = GetState();
    s.stderrLevel = stderrLevel;
    if (!s.defaultInstalled) {
        AddSink(std::make_unique<StderrSink>());
        s.defaultInstalled = true;
    }
    if (filePath.empty()) return true;
    std::FILE* f = std::fopen(filePath.c_str(), "a");
    if (!f) {
        // The stderr sink is already in place, so this warning has somewhere to go.
        Warning("cannot open the log file " + filePath + "; logging to stderr only");
        return false;
    }
    AddSink(std::make_unique<FileSink>(f));
    return true;
}

void SetStderrLevel(LogLevel level) { GetState().stderrLevel = level; }

}  // namespace Log

struct LogCapture::Impl {
    std::vector<LogLine> lines;
};

namespace {
class CaptureSink final : public LogSink {
public:
    // The lines are shared with the LogCapture, because the log owns this sink and the capture
    // keeps only its id.
    explicit CaptureSink(std::shared_ptr<LogCapture::Impl> impl) : impl_(std::move(impl)) {}
    void Write(LogLevel level, std::string_view message) override;

private:
    std::shared_ptr<LogCapture::Impl> impl_;
};
}  // namespace

void CaptureSink::Write(LogLevel level, std::string_view message) {
    impl_->lines.push_back({level, std::string(message)});
}

LogCapture::LogCapture(bool muteStderr) : impl_(std::make_shared<Impl>()) {
    State& s = GetState();
    savedStderr_ = s.stderrLevel;
    // Once the capture sink is added, Write no longer falls back to stderr, so an unmuted capture
    // needs a real stderr sink. The flag keeps a later InitDefault from adding a second one.
    if (!s.defaultInstalled) {
        s.sinks.push_back({s.nextId++, std::make_unique<StderrSink>()});
        s.defaultInstalled = true;
    }
    // Higher than Error (2), so each of the three levels falls below the threshold.
    if (muteStderr) s.stderrLevel = static_cast<LogLevel>(99);
    sinkId_ = Log::AddSink(std::make_unique<CaptureSink>(impl_));
}

// Overlapping captures should end in reverse order, as local variables do, since each restores the
// level it found.
LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
    GetState().stderrLevel = savedStderr_;
}

const std::vector<LogLine>& LogCapture::Lines() const { return impl_->lines; }

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : impl_->lines)
        if (l.level == level) out.push_back(l.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : impl_->lines)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() { impl_->lines.clear(); }

}  // namespace engine
