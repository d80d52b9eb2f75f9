// How fast a photo becomes the wallpaper bitmap for each display type, against djpeg and
// ImageMagick measured in the same run on the same file. Run through scripts/bench, which makes
// the photo; the ratio table and the goals are printed at the end.
//
//   picture_bench --picture=PHOTO.jpg --out=FOLDER [--convert=IMAGEMAGICK] [benchmark flags]
//   picture_bench --compose PHOTO.jpg OUT.bmp TYPE POSITION WIDTH HEIGHT
//       one change of wallpaper in a process of its own, as the timed and measured run
//   picture_bench --measure COMMAND [ARGUMENTS...]
//       runs COMMAND and prints its wall, user and kernel seconds and its peak memory
//   picture_bench --idle
//       does nothing: the memory of a process that has only started
// With VARONEL_BENCH_NARROW set, the scaled types' filter runs on four floats an instruction, as
// on a processor without AVX2 (the files are the same).

#include "bench/FilePictures.h"
#include "bench/Processes.h"
#include "bench/Report.h"
#include "compose/Background.h"
#include "compose/Composition.h"
#include "compose/Plan.h"
#include "compose/Scaling.h"
#include "platform/memory/MemoryThreads.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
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

// The desktop's background, as the registry gives it to the composition and as ImageMagick's
// -background takes it.
constexpr const wchar_t* BackgroundText = L"58 110 165";
constexpr const char* BackgroundHex = "#3a6ea5";

constexpr Screen Screens[] = {{1920, 1080}, {3840, 2160}};
constexpr int Centre = 4;
constexpr int TopLeft = 0;

struct Scenario {
    int Type;  // display type 0 to 10
    int Point; // position 0 to 8
    Screen Desktop;
};

bool Scaled(int type) {
    return type == 9 || type == 10;
}

std::string Size(Screen s) {
    return std::to_string(s.Width) + "x" + std::to_string(s.Height);
}

// Every type at the centre; the types drawn as a tile that the desktop repeats (the tile and
// the four patterns) also from the top-left corner, where the tile starts at the picture's own
// corner as ImageMagick's tile: does.
std::vector<Scenario> Scenarios() {
    std::vector<Scenario> all;
    for (const Screen screen : Screens) {
        for (int type = 0; type <= 10; ++type)
            all.push_back({type, Centre, screen});
        for (const int type : {1, 3, 4, 7, 8})
            all.push_back({type, TopLeft, screen});
    }
    return all;
}

std::string Name(const Scenario& s) {
    return "type" + std::to_string(s.Type) + (s.Point == Centre ? "/centre/" : "/top-left/") +
           Size(s.Desktop);
}

// The file a scenario's own process writes.
std::string OutputName(const Scenario& s) {
    std::string name = "ours-" + Name(s) + ".bmp";
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

// One scenario as the program has it when the wallpaper changes: the photo, the type, the
// position, and the desktop's screen and colour. Make() is one change: ComposeWallpaper loads
// the photo, lays it out and writes the bitmap.
class Wallpaper {
public:
    Wallpaper(const Scenario& scenario, const std::string& photo, const std::string& bmp)
        : request_{Wide(photo), static_cast<DisplayType>(scenario.Type),
                   static_cast<Position>(scenario.Point), Wide(bmp)},
          services_{pictures_,
                    {scenario.Desktop.Width, scenario.Desktop.Height},
                    BackgroundColour(BackgroundText),
                    &threads_} {
        if (const auto picture = pictures_.Open(request_.Picture)) {
            width_ = picture->Size().Width;
            height_ = picture->Size().Height;
        }
    }
    Wallpaper(const Wallpaper&) = delete;
    Wallpaper& operator=(const Wallpaper&) = delete;

    bool Make() { return ComposeWallpaper(request_, services_) == Composed::Saved; }

    const FilePictures::Record& Last() const { return pictures_.Last(); }
    // What the file really needs held: a band where the shown part goes to the file as it is
    // decoded (type 2, and a copy filling the canvas), else the decoded part and the canvas.
    std::size_t NeededBytes() const {
        const PictureSize saved{Last().SavedWidth, Last().SavedHeight};
        // The scaled types: the canvas and a band of the picture as it is decoded, the measure
        // their goal is set against, though the canvas goes to the file band by band.
        if (Scaled(static_cast<int>(request_.Type)))
            return Last().SavedBytes + Picture::BandBytes({width_, saved.Height});
        if (Last().Streamed)
            return Picture::BandBytes(saved);
        const auto plan = PlanLayout(request_.Type, Run());
        const PictureRect part =
            plan && plan->Shown.Width > 0 ? plan->Shown : PictureRect{0, 0, 1, 1};
        return Last().SavedBytes +
               Image::StrideOf(part.Width) * static_cast<std::size_t>(part.Height);
    }

private:
    RunState Run() const {
        RunState run;
        run.ScreenWidth = services_.Screen.Width;
        run.ScreenHeight = services_.Screen.Height;
        run.PictureWidth = width_;
        run.PictureHeight = height_;
        const Offsets at =
            PositionOffsets(request_.Point, run.ScreenWidth, run.ScreenHeight, width_, height_);
        run.OffsetX = at.X;
        run.OffsetY = at.Y;
        return run;
    }

    FilePictures pictures_;
    MemoryThreads threads_;
    CompositionRequest request_;
    CompositionServices services_;
    int width_ = 0;
    int height_ = 0;
};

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
        std::vector<std::string> arguments{"--measure"};
        arguments.insert(arguments.end(), command.begin(), command.end());
        const Finished done = RunMeasured(options.Self, arguments);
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

// The same composition in this process: the time of the work alone, without starting one.
void InProcessBenchmark(benchmark::State& state, Scenario scenario) {
    Wallpaper wallpaper(scenario, options.Photo, options.Out + "/ours-in-process.bmp");
    for (auto _ : state) {
        if (!wallpaper.Make()) {
            state.SkipWithError("composing failed");
            return;
        }
    }
    state.counters["needed_MiB"] = static_cast<double>(wallpaper.NeededBytes()) / (1 << 20);
    // The measure the earlier goal was set against: the whole decoded picture, plus the canvas
    // where there is one.
    state.counters["picture_and_canvas_MiB"] =
        static_cast<double>(wallpaper.Last().PictureBytes +
                            (wallpaper.Last().Streamed ? 0 : wallpaper.Last().SavedBytes)) /
        (1 << 20);
    state.counters["saved_width"] = wallpaper.Last().SavedWidth;
    state.counters["saved_height"] = wallpaper.Last().SavedHeight;
    state.counters["streamed"] = wallpaper.Last().Streamed ? 1 : 0;
}

// The references, each a process on the same photo. Which scenario each one stands for:
//   djpeg_bmp            type 2 (any screen): the same file, pixel for pixel
//   djpeg_decode_only    every scenario: the decoding any of them needs, nothing written
//   convert_bmp          type 2 (any screen)
//   convert_extent/WxH   type 0 at the centre on a WxH screen: the picture centred on a
//                        screen-sized canvas of the background colour
//   convert_tile/WxH     type 1 from the top-left on a WxH screen: the picture tiled from its
//                        corner over a screen-sized canvas
//   convert_fill/WxH     type 9 at the centre: scaled to cover the screen, the overflow cut
//   convert_fit/WxH      type 10 at the centre: scaled to show whole on the background colour
// The scaled types' pixels are not ImageMagick's default resize; their quality is measured
// against its Lanczos filter in linear light instead (Quality below).
// An ImageMagick reference also stands for any other scenario whose file has exactly its pixels
// (for a photo larger than the screen several types show the same part of it); the table says
// which reference it used and whether the pixels are the same.
struct Reference {
    std::string Name;
    std::string Output; // the file it writes, for the pixel comparison
    std::vector<std::string> Command;
};

std::vector<Reference> References() {
    const std::string& in = options.Photo;
    const std::string out = options.Out + "/";
    // ImageMagick's BMP3 is the same file as ours: BITMAPINFOHEADER, 24 bits, bottom-up.
    std::vector<Reference> all{
        {"djpeg_bmp", out + "djpeg.bmp", {"djpeg", "-bmp", "-outfile", out + "djpeg.bmp", in}},
        {"djpeg_decode_only", "", {"djpeg", "-outfile", "/dev/null", in}},
        {"convert_bmp", out + "convert.bmp", {options.Convert, in, "BMP3:" + out + "convert.bmp"}},
    };
    for (const Screen screen : Screens) {
        const std::string size = Size(screen);
        const std::string extent = out + "convert-extent-" + size + ".bmp";
        all.push_back({"convert_extent/" + size,
                       extent,
                       {options.Convert, in, "-gravity", "center", "-background", BackgroundHex,
                        "-extent", size, "BMP3:" + extent}});
        const std::string fill = out + "convert-fill-" + size + ".bmp";
        all.push_back({"convert_fill/" + size,
                       fill,
                       {options.Convert, in, "-resize", size + "^", "-gravity", "center", "-extent",
                        size, "BMP3:" + fill}});
        const std::string fit = out + "convert-fit-" + size + ".bmp";
        all.push_back({"convert_fit/" + size,
                       fit,
                       {options.Convert, in, "-resize", size, "-background", BackgroundHex,
                        "-gravity", "center", "-extent", size, "BMP3:" + fit}});
        const std::string tile = out + "convert-tile-" + size + ".bmp";
        all.push_back({"convert_tile/" + size,
                       tile,
                       {options.Convert, "-size", size, "tile:" + in, "BMP3:" + tile}});
    }
    return all;
}

// The ImageMagick reference documented for a scenario above, if any.
std::string DocumentedReference(const Scenario& s) {
    if (s.Type == 2)
        return "convert_bmp";
    if (s.Type == 0 && s.Point == Centre)
        return "convert_extent/" + Size(s.Desktop);
    if (s.Type == 1 && s.Point == TopLeft)
        return "convert_tile/" + Size(s.Desktop);
    if (s.Type == 9)
        return "convert_fill/" + Size(s.Desktop);
    if (s.Type == 10)
        return "convert_fit/" + Size(s.Desktop);
    return "";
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
    for (const Reference& r : References())
        process(r.Name, r.Command);
    process("idle_process", {options.Self, "--idle"});
    for (const Scenario& s : Scenarios()) {
        process("ours_process/" + Name(s),
                {options.Self, "--compose", options.Photo, options.Out + "/" + OutputName(s),
                 std::to_string(s.Type), std::to_string(s.Point), std::to_string(s.Desktop.Width),
                 std::to_string(s.Desktop.Height)});
        configure(benchmark::RegisterBenchmark(("ours/" + Name(s)).c_str(), InProcessBenchmark, s),
                  false);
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

    // Nothing for a benchmark that did not run (filtered out or failed).
    std::optional<double> Ms(const std::string& name) const {
        const auto it = Medians.find(name);
        return it == Medians.end() ? std::nullopt : std::optional(it->second.Milliseconds);
    }
    std::optional<double> Counter(const std::string& name, const std::string& key) const {
        const auto it = Medians.find(name);
        if (it == Medians.end())
            return std::nullopt;
        const auto k = it->second.Counters.find(key);
        return k == it->second.Counters.end() ? std::nullopt : std::optional(k->second);
    }
};

// PSNR of two 24-bit BMP files of the same size over their pixel bytes; nothing when either is
// missing or their sizes differ. Identical files give infinity.
std::optional<double> Psnr(const std::string& a, const std::string& b) {
    const auto pa = PixelsOf(a), pb = PixelsOf(b);
    if (!pa || !pb || pa->size() != pb->size() || pa->compare(0, 8, *pb, 0, 8) != 0)
        return std::nullopt;
    double squares = 0;
    for (std::size_t i = 8; i < pa->size(); ++i) {
        const double d =
            static_cast<unsigned char>((*pa)[i]) - static_cast<unsigned char>((*pb)[i]);
        squares += d * d;
    }
    const double mse = squares / static_cast<double>(pa->size() - 8);
    return mse == 0 ? 1e9 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A fine pattern: a zone plate whose rings reach the finest frequency at the corners, with a band
// of one-pixel stripes across its middle. Shrunk without a proper filter it shows moire.
std::string MakePattern() {
    const std::string path = options.Out + "/pattern-3000x2000.bmp";
    if (PixelsOf(path))
        return path;
    const int w = 3000, h = 2000;
    Image image(w, h);
    image.ClearPadding();
    const double rmax = std::hypot(w / 2.0, h / 2.0);
    const double k = 3.14159265358979 / (2 * rmax);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - w / 2.0, dy = y - h / 2.0;
            double v = 0.5 + 0.5 * std::cos(k * (dx * dx + dy * dy));
            if (y > h * 9 / 20 && y < h * 11 / 20)
                v = (x % 2) ? 1.0 : 0.0;
            const auto c = static_cast<std::uint8_t>(std::lround(v * 255));
            image.SetPixel(x, y, {c, c, c});
        }
    FilePictures files;
    files.SaveBmp(Wide(path), image);
    return path;
}

// Ours against ImageMagick's Lanczos filter on the same job in linear light (ours works in
// linear light), on the photo and on the fine pattern, for both scaled types on both screens.
Goal Quality() {
    Goal goal{"types 9, 10: PSNR against ImageMagick's Lanczos, dB", 40.0, false};
    const std::string pattern = MakePattern();
    std::printf("\n Quality: PSNR of ours against ImageMagick -colorspace RGB -filter Lanczos "
                "-resize ... -colorspace sRGB -extent (dB)\n");
    std::printf(" %-27s %8s %8s\n", "scenario", "photo", "pattern");
    for (const Scenario& s : Scenarios()) {
        if (!Scaled(s.Type))
            continue;
        const std::string size = Size(s.Desktop);
        std::optional<double> db[2];
        int i = 0;
        for (const std::string& in : {options.Photo, pattern}) {
            const std::string tag = std::string(i == 0 ? "photo" : "pattern") + "-" +
                                    std::to_string(s.Type) + "-" + size;
            const std::string ours = options.Out + "/quality-ours-" + tag + ".bmp";
            const std::string theirs = options.Out + "/quality-lanczos-" + tag + ".bmp";
            Wallpaper wallpaper(s, in, ours);
            const std::string resize = s.Type == 9 ? size + "^" : size;
            const std::string command =
                options.Convert + " '" + in + "' -colorspace RGB -filter Lanczos -resize '" +
                resize + "' -colorspace sRGB -background '" + BackgroundHex +
                "' -gravity center -extent " + size + " BMP3:'" + theirs + "'";
            if (wallpaper.Make() && std::system(command.c_str()) == 0)
                db[i] = Psnr(ours, theirs);
            goal.Check(db[i], tag);
            ++i;
        }
        std::printf(" %-27s %8s %8s\n", Name(s).c_str(), Cell(db[0], "%.1f").c_str(),
                    Cell(db[1], "%.1f").c_str());
    }
    return goal;
}

void PrintTable(const Collector& c) {
    const auto refs = References();
    std::map<std::string, std::optional<std::string>> refPixels;
    for (const Reference& r : refs)
        if (!r.Output.empty())
            refPixels[r.Name] = PixelsOf(r.Output);
    const auto djpegBmp = c.Ms("djpeg_bmp");
    const auto decodeOnly = c.Ms("djpeg_decode_only");
    const auto idle = c.Counter("idle_process", "peak_MiB");

    Goal withinDjpeg{"type 2: ours / djpeg -bmp", 1.15, true};
    Goal withinDecode{"canvas <= screen: ours / djpeg decode only", 1.10, true};
    Goal fasterThanMagick{"ImageMagick / ours", 3.0, false};
    Goal memory{"(peak - idle) / (decoded picture + canvas)", 1.20, true};
    Goal needed{"(peak - idle) / needed, canvas types", 1.30, true};
    Goal scaledFaster{"types 9, 10: ImageMagick / ours", 4.0, false};
    Goal scaledMemory{"types 9, 10: (peak - idle) / (canvas + band)", 1.30, true};

    std::printf("\nRatios (medians of this run). ours = one change of wallpaper in its own process "
                "(ComposeWallpaper: decode, layout, BMP write);\n"
                "pic+canv = (ours' peak resident set - idle process's) / (whole decoded picture + "
                "canvas), the earlier measure; /needed = the same over what the\n"
                "file needs held: the decoded part and the canvas, or one band where the part "
                "goes to the file as decoded (streamed).\n"
                "djpeg -bmp %s ms, decode only %s ms.\n\n",
                Cell(djpegBmp, "%.1f").c_str(), Cell(decodeOnly, "%.1f").c_str());
    std::printf(" %-27s %8s %7s %7s  %-24s %6s %7s %10s %8s %8s %8s\n", "scenario", "ours ms",
                "/djpeg", "/decode", "ImageMagick reference", "same", "IM/ours", "peak-idle",
                "pic+canv", "needed", "/needed");
    std::printf(" %-27s %8s %7s %7s  %-24s %6s %7s %10s %8s %8s %8s\n", "", "", "-bmp", "only", "",
                "pixels", "", "MiB", "ratio", "MiB", "ratio");
    for (const Scenario& s : Scenarios()) {
        const std::string name = Name(s);
        const auto ours = c.Ms("ours_process/" + name);
        const auto ourPixels = PixelsOf(options.Out + "/" + OutputName(s));
        // The documented reference, else any ImageMagick reference with exactly our pixels.
        std::string ref = DocumentedReference(s);
        if (ref.empty() && ourPixels)
            for (const Reference& r : refs)
                if (r.Name.starts_with("convert_") && refPixels[r.Name] == ourPixels)
                    ref = r.Name;
        const bool same = !ref.empty() && ourPixels && refPixels[ref] == ourPixels;
        const auto magick = ref.empty() ? std::nullopt : Divide(c.Ms(ref), ours);
        const auto perDjpeg = s.Type == 2 ? Divide(ours, djpegBmp) : std::nullopt;
        const auto perDecode = Divide(ours, decodeOnly);
        const auto used = c.Counter("ours/" + name, "picture_and_canvas_MiB");
        const auto need = c.Counter("ours/" + name, "needed_MiB");
        const bool streamed = c.Counter("ours/" + name, "streamed").value_or(0) > 0;
        const auto peak = c.Counter("ours_process/" + name, "peak_MiB");
        const auto added = peak && idle ? std::optional(*peak - *idle) : std::nullopt;
        const auto memoryRatio = Divide(added, used);
        const auto neededRatio = Divide(added, need);
        std::printf(" %-27s %8s %7s %7s  %-24s %6s %7s %10s %8s %8s %8s%s\n", name.c_str(),
                    Cell(ours, "%.1f").c_str(), Cell(perDjpeg, "%.2f").c_str(),
                    Cell(perDecode, "%.2f").c_str(), ref.empty() ? "-" : ref.c_str(),
                    ref.empty() ? "" : (same ? "yes" : "NO"), Cell(magick, "%.2f").c_str(),
                    Cell(added, "%.1f").c_str(), Cell(memoryRatio, "%.2f").c_str(),
                    Cell(need, "%.1f").c_str(), Cell(neededRatio, "%.2f").c_str(),
                    streamed ? " streamed" : "");

        if (s.Type == 2)
            withinDjpeg.Check(perDjpeg, name);
        const auto width = c.Counter("ours/" + name, "saved_width");
        const auto height = c.Counter("ours/" + name, "saved_height");
        if (s.Type != 2 && width && height && *width <= s.Desktop.Width &&
            *height <= s.Desktop.Height)
            withinDecode.Check(perDecode, name);
        if (Scaled(s.Type)) {
            scaledFaster.Check(magick, name);
            scaledMemory.Check(neededRatio, name);
        } else {
            fasterThanMagick.Check(magick, name);
            memory.Check(memoryRatio, name);
            if (!streamed)
                needed.Check(neededRatio, name);
        }
        if (s.Type == 2) {
            const bool asDjpeg = ourPixels && ourPixels == refPixels["djpeg_bmp"];
            std::printf("   %s pixels identical to djpeg -bmp: %s\n", name.c_str(),
                        asDjpeg ? "yes" : "NO");
        }
    }

    std::printf("\n In process, per change (ms): the composition alone, no process started\n");
    for (const Scenario& s : Scenarios())
        std::printf(" %-27s %8s\n", Name(s).c_str(), Cell(c.Ms("ours/" + Name(s)), "%.1f").c_str());

    std::printf("\n %-40s %9s %9s %9s %9s\n", "process", "wall ms", "user ms", "kernel ms",
                "peak MiB");
    std::vector<std::string> processes;
    for (const Reference& r : refs)
        processes.push_back(r.Name);
    processes.push_back("idle_process");
    for (const Scenario& s : Scenarios())
        processes.push_back("ours_process/" + Name(s));
    for (const auto& p : processes)
        std::printf(" %-40s %9s %9s %9s %9s\n", p.c_str(), Cell(c.Ms(p), "%.1f").c_str(),
                    Cell(c.Counter(p, "user_ms"), "%.1f").c_str(),
                    Cell(c.Counter(p, "kernel_ms"), "%.1f").c_str(),
                    Cell(c.Counter(p, "peak_MiB"), "%.1f").c_str());

    Goal quality = Quality();
    std::printf("\n Goals\n");
    for (const Goal* g : {&withinDjpeg, &withinDecode, &fasterThanMagick, &memory, &needed,
                          &scaledFaster, &scaledMemory, &quality})
        g->Print();
}

int ComposeOnce(char** argv) {
    const Scenario scenario{
        std::atoi(argv[4]), std::atoi(argv[5]), {std::atoi(argv[6]), std::atoi(argv[7])}};
    Wallpaper wallpaper(scenario, argv[2], argv[3]);
    return wallpaper.Make() ? 0 : 1;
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
    // The scaled types' filter on four floats an instruction, as on a processor without AVX2.
    if (std::getenv("VARONEL_BENCH_NARROW"))
        varonel::UseWideKernels(false);
    if (argc == 8 && std::strcmp(argv[1], "--compose") == 0)
        return ComposeOnce(argv);
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0)
        return MeasureMain(std::vector<std::string>(argv + 2, argv + argc));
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
    benchmark::Shutdown();
    return 0;
}
