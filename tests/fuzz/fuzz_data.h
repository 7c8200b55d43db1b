// Shared by the data fuzz targets: a private copy of data/ in which the target swaps one file for
// the fuzzer's bytes, so the real loader reads it from disk. Faults must come back as DataError;
// anything else (a crash, a sanitizer report, another exception) is what the fuzzer is after.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/data_error.h"
#include "engine/log.h"

namespace fuzz {

// The game's log lines are still formatted, just not printed: the fuzzer's output stays readable.
class NullSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

inline void Quiet() {
    static const bool once = [] {
        engine::Log::AddSink(std::make_unique<NullSink>());
        return true;
    }();
    (void)once;
}

inline const std::string& DataCopy() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "throng-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        std::filesystem::copy(THRONG_SOURCE_DATA_DIR, pattern, std::filesystem::copy_options::recursive);
        Quiet();
        return pattern;
    }();
    return dir;
}

inline void WriteDataFile(const std::string& relativePath, const uint8_t* data, size_t size) {
    std::ofstream(std::filesystem::path(DataCopy()) / relativePath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs one load; a DataError is the expected way to refuse.
template <typename Load>
void Refuse(Load load) {
    try {
        load();
    } catch (const engine::DataError&) {
    }
}

}  // namespace fuzz
