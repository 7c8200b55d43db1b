// Settings store costs on the real SQLite file: one committed write, one read (cached statements,
// WAL with synchronous=NORMAL). Targets: write median under 100 us, read under 10 us.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "engine/sqlite_storage.h"

namespace {

// Each benchmark opens a fresh store in a temporary directory of its own and times a single kind
// of call on its settings or its save. The directory object is declared before the storage, so it
// is destroyed after it, and the files are deleted only once the storage handle is gone. Keep that
// order in new benchmarks. mkdtemp fills in the pattern in place, and the error_code form of
// remove_all keeps the destructor from throwing.
class TempData {
public:
    TempData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "throng-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempData() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void BM_SettingsWriteInt(benchmark::State& state) {
    TempData dir;
    auto storage = engine::SqliteStorage::Open(dir.path);
    auto& settings = storage->Settings();
    int i = 0;
    for (auto _ : state) {
        // The value changes with each write, so no write repeats the stored one.
        if (!settings.SetInt("Money", ++i)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SettingsWriteInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SettingsWriteString(benchmark::State& state) {
    TempData dir;
    auto storage = engine::SqliteStorage::Open(dir.path);
    auto& settings = storage->Settings();
    const std::string value(64, 'n');
    for (auto _ : state) {
        // Unlike the integer case, this rewrites the same 64 characters each time.
        if (!settings.SetString("PlayerName", value)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SettingsWriteString)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SettingsReadInt(benchmark::State& state) {
    TempData dir;
    auto storage = engine::SqliteStorage::Open(dir.path);
    auto& settings = storage->Settings();
    // A store the size of a real one, so the lookup walks a real B-tree.
    for (int k = 0; k < 200; ++k) settings.SetInt("key" + std::to_string(k), k);
    // Written after the 200 filler keys, so the timed lookup has to find one key among 201.
    settings.SetInt("Money", 42);
    for (auto _ : state) benchmark::DoNotOptimize(settings.GetInt("Money"));
}
BENCHMARK(BM_SettingsReadInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SaveWriteIntList(benchmark::State& state) {
    TempData dir;
    auto storage = engine::SqliteStorage::Open(dir.path);
    auto& save = storage->Save();
    // Nine entries, stored through the save side and not the settings.
    const std::vector<int> colors{0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (auto _ : state) {
        if (!save.SetIntList("PlayerColors", colors)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SaveWriteIntList)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
