// Log: error, warning and info lines. Lines go to every installed sink (stderr and the log file by
// default); tests install a LogCapture to assert the game's exact messages.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

namespace Log {
void Error(std::string_view message);
void Warning(std::string_view message);
void Info(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Sinks are owned by the log; AddSink returns an id for RemoveSink.
int AddSink(std::unique_ptr<LogSink> sink);
void RemoveSink(int id);
// Default set-up: stderr at `stderrLevel` and above, plus a file (appended) when a path is given.
// Returns false (and logs a warning) when the file cannot be opened; stderr still works.
bool InitDefault(LogLevel stderrLevel, const std::string& filePath);
// Silences stderr output (tests keep their own captures); the file sink, if any, stays.
void SetStderrLevel(LogLevel level);
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string message;
};

// Collects every line written while it lives. Also mutes stderr meanwhile unless told otherwise.
class LogCapture {
public:
    explicit LogCapture(bool muteStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const;
    std::vector<std::string> Messages(LogLevel level) const;
    std::vector<std::string> Errors() const { return Messages(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Messages(LogLevel::Warning); }
    bool Contains(std::string_view text) const;  // any line containing text
    void Clear();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
    int sinkId_ = -1;
    LogLevel savedStderr_;
};

}  // namespace engine
