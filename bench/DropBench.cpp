// How long a drop of a whole list's worth of pictures takes to reach the main window's panel,
// against filling the panel with the same entries in one batch, as a list load does: what the
// drop adds is looking each file up and sorting the paths. The in-memory platform stands for
// the system, so the figures are the program's own work; the ratio is printed at the end.
// Run through scripts/bench; arguments are Google Benchmark's.

#include "core/ListFile.h"
#include "core/Startup.h"
#include "lists/PicturePanel.h"
#include "pictures/BmpFile.h"
#include "platform/memory/MemoryPlatform.h"
#include "windows/Windows.h"
#include "windows/frmMain.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace varonel::bench {
namespace {

std::string SmallBmp() {
    const Image image = Image::Filled(4, 3, {10, 20, 30});
    std::string bytes;
    bmp::Write(image, [&bytes](const std::uint8_t* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    return bytes;
}

// The main window, open on an empty list, and MaxListEntries pictures in one folder: the paths
// as the shell hands them over (out of order) and as the panel holds them (sorted).
class MainWindowWithPictures {
public:
    MainWindowWithPictures() {
        FixPaths(app_.State, app_.Os.process);
        const std::string bmp = SmallBmp();
        for (int n = 0; n < MaxListEntries; ++n) {
            const int i = n * 7919 % MaxListEntries; // 7919 is prime: every number once
            wchar_t name[32];
            std::swprintf(name, 32, L"C:\\写真\\p%04d.jpg", i);
            os_.files.Put(name, bmp); // the content decides the kind, not the name
            dropped_.emplace_back(name);
        }
        sorted_ = dropped_;
        std::sort(sorted_.begin(), sorted_.end());
        Main().Show();
    }

    frmMain& Main() { return windows_.Main(); }
    const std::vector<std::wstring>& Dropped() const { return dropped_; }
    const std::vector<std::wstring>& Sorted() const { return sorted_; }
    void Empty() {
        Main().view.lstFile().Clear();
        Main().view.lstPath().Clear();
    }
    void Drop() { NativeOf(Main().view.lstFile()).Drop(dropped_); }
    void FillInOneBatch() { panel_.Append(sorted_); }

private:
    MemoryPlatform os_;
    App app_{os_.Services(), os_.ui};
    Windows windows_{app_};
    PicturePanel& panel_ = Main().view.panel();
    std::vector<std::wstring> dropped_;
    std::vector<std::wstring> sorted_;
};

template <typename Fill>
void Filling(benchmark::State& state, Fill fill) {
    MainWindowWithPictures window;
    for (auto _ : state) {
        state.PauseTiming();
        window.Empty();
        state.ResumeTiming();
        fill(window);
    }
    if (window.Main().view.lstPath().ListCount() != MaxListEntries ||
        window.Main().view.lstPath().List(0) != window.Sorted().front() ||
        window.Main().view.lstPath().List(MaxListEntries - 1) != window.Sorted().back())
        state.SkipWithError("the panel does not hold the pictures in order");
}

// Keeps the medians for the line printed after the runs.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Medians;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate &&
                run.aggregate_name == "median")
                Medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

constexpr const char* DropName = "5000 dropped files into the main window's panel";
constexpr const char* BatchName = "filling the same list in one batch";

} // namespace
} // namespace varonel::bench

int main(int argc, char** argv) {
    using namespace varonel::bench;
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, fill] :
         {std::pair{DropName, +[](MainWindowWithPictures& w) { w.Drop(); }},
          std::pair{BatchName, +[](MainWindowWithPictures& w) { w.FillInOneBatch(); }}})
        benchmark::RegisterBenchmark(name, Filling<void (*)(MainWindowWithPictures&)>, fill)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const auto drop = collector.Medians.find(DropName);
    const auto batch = collector.Medians.find(BatchName);
    if (drop != collector.Medians.end() && batch != collector.Medians.end() && batch->second > 0)
        std::printf("\n %s: %.2f ms, %s: %.2f ms; drop / batch = %.2f (medians)\n", DropName,
                    drop->second, BatchName, batch->second, drop->second / batch->second);
    benchmark::Shutdown();
    return 0;
}
