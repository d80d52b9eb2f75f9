// How fast a photo becomes the wallpaper bitmap, against djpeg and ImageMagick measured in the
// same run on the same file. Run through scripts/bench, which makes the photo and prints the
// ratio table at the end.
//
//   picture_bench --picture=PHOTO.jpg --out=FOLDER [--convert=IMAGEMAGICK] [benchmark flags]
//   picture_bench --compose PHOTO.jpg OUT.bmp TYPE WIDTH HEIGHT   (one run, for the peak memory)

#include "bench/FilePictures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace varonel::bench {
namespace {

struct Screen {
    int Width;
    int Height;
};

struct Scenario {
    int Type; // display type 0 to 8
    Screen Desktop;
};

// ---------------------------------------------------------------------------------------------
// THE COMPOSITION CALL GOES HERE.
//
// Once compose/ provides ComposeWallpaper, call it for `scenario.Type` on a desktop of
// `scenario.Desktop` with the centre position, put the canvas it draws into `canvas` and return
// it; then let Scenarios() list all nine types on both screens. Until then only type 2 is
// measured, whose composed file is the picture itself at its own size.
const Image& Compose(const Image& picture, const Scenario& scenario, std::optional<Image>& canvas) {
    (void)scenario;
    canvas.reset();
    return picture;
}

std::vector<Scenario> Scenarios() {
    // With the composition in place: every type 0 to 8, on {1920, 1080} and {3840, 2160}.
    return {{2, {1920, 1080}}};
}
// ---------------------------------------------------------------------------------------------

std::string Name(const Scenario& s) {
    return "type" + std::to_string(s.Type) + "/" + std::to_string(s.Desktop.Width) + "x" +
           std::to_string(s.Desktop.Height);
}

// What the program does for one change of wallpaper: load the photo, compose, write the bitmap.
// The size of the decoded picture and of the canvas, for the memory ratio; nothing on failure.
std::optional<std::size_t> MakeWallpaper(const std::string& photo, const std::string& bmp,
                                         const Scenario& scenario) {
    const auto picture = LoadJpegFile(photo);
    if (!picture)
        return std::nullopt;
    std::optional<Image> canvas;
    const Image& composed = Compose(*picture, scenario, canvas);
    if (!SaveBmpFile(bmp, composed))
        return std::nullopt;
    return picture->SizeBytes() + (canvas ? canvas->SizeBytes() : 0);
}

struct Finished {
    bool Ok = false;
    double Seconds = 0;
    double UserSeconds = 0;   // the child's processor time in its own code
    double SystemSeconds = 0; // and in the kernel: page faults, file writes
    long PeakKib = 0;         // the child's largest resident set
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Finished RunProcess(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Finished done;
    if (spawned != 0)
        return done;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return done;
    done.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    done.UserSeconds = Seconds(usage.ru_utime);
    done.SystemSeconds = Seconds(usage.ru_stime);
    done.PeakKib = usage.ru_maxrss;
    return done;
}

struct Options {
    std::string Photo;
    std::string Out;
    std::string Self;
    std::string Convert = "convert";
};
Options options;

void ProcessBenchmark(benchmark::State& state, std::vector<std::string> command) {
    long peak = 0;
    double user = 0;
    double system = 0;
    for (auto _ : state) {
        const Finished done = RunProcess(command);
        if (!done.Ok) {
            state.SkipWithError(("failed: " + command[0]).c_str());
            return;
        }
        state.SetIterationTime(done.Seconds);
        peak = std::max(peak, done.PeakKib);
        user += done.UserSeconds;
        system += done.SystemSeconds;
    }
    const auto perRun = [&state](double total) {
        return 1000 * total / static_cast<double>(state.iterations());
    };
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["user_ms"] = perRun(user);
    state.counters["kernel_ms"] = perRun(system);
}

void InProcessBenchmark(benchmark::State& state, Scenario scenario) {
    const std::string bmp = options.Out + "/ours-in-process.bmp";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto made = MakeWallpaper(options.Photo, bmp, scenario);
        if (!made) {
            state.SkipWithError("decoding or writing failed");
            return;
        }
        bytes = *made;
    }
    state.counters["picture_and_canvas_MiB"] = static_cast<double>(bytes) / (1 << 20);
}

void Register() {
    const auto configure = [](benchmark::internal::Benchmark* b, bool manual) {
        b->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly();
        if (manual)
            b->UseManualTime();
        else
            b->UseRealTime();
    };
    const auto process = [&](const std::string& name, std::vector<std::string> command) {
        configure(benchmark::RegisterBenchmark(name.c_str(), ProcessBenchmark, std::move(command)),
                  true);
    };
    const std::string& in = options.Photo;
    const std::string out = options.Out + "/";
    process("djpeg_bmp", {"djpeg", "-bmp", "-outfile", out + "djpeg.bmp", in});
    process("djpeg_decode_only", {"djpeg", "-outfile", "/dev/null", in});
    // ImageMagick's BMP3 is the same file as ours: BITMAPINFOHEADER, 24 bits, bottom-up.
    process("convert_bmp", {options.Convert, in, "BMP3:" + out + "convert.bmp"});
    // A tiled desktop-sized canvas, for comparison with the tiled types once they are measured.
    process("convert_tile_1920x1080", {options.Convert, "-size", "1920x1080", "tile:" + in,
                                       "BMP3:" + out + "convert-tile.bmp"});
    process("idle_process", {options.Self, "--idle"});
    for (const Scenario& s : Scenarios()) {
        configure(benchmark::RegisterBenchmark(("ours/" + Name(s)).c_str(), InProcessBenchmark, s),
                  false);
        process("ours_process/" + Name(s),
                {options.Self, "--compose", in, out + "ours-" + std::to_string(s.Type) + ".bmp",
                 std::to_string(s.Type), std::to_string(s.Desktop.Width),
                 std::to_string(s.Desktop.Height)});
    }
}

// Keeps the medians for the table printed after the runs.
class Collector : public benchmark::ConsoleReporter {
public:
    struct Result {
        double Milliseconds = 0;
        std::map<std::string, double> Counters;
    };
    std::map<std::string, Result> Medians;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            Result& r = Medians[run.run_name.function_name];
            r.Milliseconds = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
                r.Counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void Ratio(const char* what, double value, const char* goal) {
    std::printf("  %-52s %7.2f   %s\n", what, value, goal);
}

void PrintTable(const Collector& c) {
    const auto ms = [&](const std::string& name) {
        const auto it = c.Medians.find(name);
        return it == c.Medians.end() ? 0.0 : it->second.Milliseconds;
    };
    const auto counter = [&](const std::string& name, const std::string& key) {
        const auto it = c.Medians.find(name);
        if (it == c.Medians.end())
            return 0.0;
        const auto k = it->second.Counters.find(key);
        return k == it->second.Counters.end() ? 0.0 : k->second;
    };
    std::printf("\nRatios (medians of this run)\n");
    for (const Scenario& s : Scenarios()) {
        const std::string name = Name(s);
        const double ours = ms("ours_process/" + name);
        const double inProcess = ms("ours/" + name);
        std::printf(" %s\n", name.c_str());
        Ratio("ours (process) / djpeg -bmp", ours / ms("djpeg_bmp"), "goal <= 1.15");
        Ratio("ours (in process) / djpeg -bmp", inProcess / ms("djpeg_bmp"), "");
        Ratio("ours (process) / djpeg decode only", ours / ms("djpeg_decode_only"), "");
        Ratio("convert BMP3 / ours (process)", ms("convert_bmp") / ours, "goal >= 3");
        const double used = counter("ours/" + name, "picture_and_canvas_MiB");
        const double peak = counter("ours_process/" + name, "peak_MiB");
        const double idle = counter("idle_process", "peak_MiB");
        Ratio("peak memory / (decoded picture + canvas)", peak / used, "");
        Ratio("(peak - idle process) / (decoded picture + canvas)", (peak - idle) / used, "");
        std::printf("  decoded picture + canvas %.1f MiB, peak %.1f MiB, idle process %.1f MiB\n",
                    used, peak, idle);
    }
    std::printf("\n %-34s %9s %9s %9s %9s\n", "process", "wall ms", "user ms", "kernel ms",
                "peak MiB");
    std::vector<std::string> processes{"djpeg_bmp", "djpeg_decode_only", "convert_bmp",
                                       "convert_tile_1920x1080", "idle_process"};
    for (const Scenario& s : Scenarios())
        processes.push_back("ours_process/" + Name(s));
    for (const auto& p : processes)
        std::printf(" %-34s %9.1f %9.1f %9.1f %9.1f\n", p.c_str(), ms(p), counter(p, "user_ms"),
                    counter(p, "kernel_ms"), counter(p, "peak_MiB"));
}

// Type 2 writes the picture itself, so its pixels must be exactly djpeg's: same decoder, same
// settings. The headers differ only in fields djpeg leaves at zero.
void CompareWithDjpeg() {
    const auto pixels = [](const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::string bytes;
        if (!f)
            return bytes;
        char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
        return bytes.size() > 54 ? bytes.substr(54) : std::string();
    };
    const std::string ours = pixels(options.Out + "/ours-2.bmp");
    const bool same = !ours.empty() && ours == pixels(options.Out + "/djpeg.bmp");
    std::printf("\n type 2 pixels identical to djpeg -bmp: %s\n", same ? "yes" : "NO");
}

int ComposeOnce(char** argv) {
    const Scenario scenario{std::atoi(argv[4]), {std::atoi(argv[5]), std::atoi(argv[6])}};
    return MakeWallpaper(argv[2], argv[3], scenario) ? 0 : 1;
}

bool TakeOption(const char* arg, const char* prefix, std::string& value) {
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0)
        return false;
    value = arg + n;
    return true;
}

} // namespace
} // namespace varonel::bench

int main(int argc, char** argv) {
    using namespace varonel::bench;
    if (argc == 7 && std::strcmp(argv[1], "--compose") == 0)
        return ComposeOnce(argv);
    if (argc == 2 && std::strcmp(argv[1], "--idle") == 0)
        return 0;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i)
        if (!TakeOption(argv[i], "--picture=", options.Photo) &&
            !TakeOption(argv[i], "--out=", options.Out) &&
            !TakeOption(argv[i], "--convert=", options.Convert))
            rest.push_back(argv[i]);
    if (options.Photo.empty() || options.Out.empty()) {
        std::fprintf(stderr, "usage: %s --picture=PHOTO.jpg --out=FOLDER [benchmark flags]\n",
                     argv[0]);
        return 2;
    }
    options.Self = "/proc/self/exe";
    char self[4096];
    if (const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1); n > 0)
        options.Self.assign(self, static_cast<std::size_t>(n));
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    Register();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    PrintTable(collector);
    CompareWithDjpeg();
    benchmark::Shutdown();
    return 0;
}
