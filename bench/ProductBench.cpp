// How fast Varonel.exe itself changes the wallpaper under Wine, against djpeg and ImageMagick
// doing the same work on the same photo. Run through scripts/bench, which makes the Wine prefix
// and keeps it alive (a persistent wineserver and an idle program), so that Wine's own start-up
// is paid once and not by the first run; it runs this once for each screen size.
//
//   product_bench --exe=Varonel.exe --drive=DRIVE_C --photo=PHOTO.jpg --small=SMALL.jpg
//                 --out=FOLDER --screen=WxH [--rounds=N] [--convert=IMAGEMAGICK] [--window]
//                 [--types=2,9,10]
//   product_bench --measure COMMAND [ARGUMENTS...]
//   product_bench --appear TITLE COMMAND [ARGUMENTS...]
//
// Every command of a round runs once, in an order shuffled afresh for each round, so that
// whatever the machine does meanwhile falls on all of them alike; ratios are taken pair by pair
// inside a round and their median reported. "Net" takes off a run of the same exe that changes
// nothing (its list file is missing): what Wine and the program's start cost, paid by any run.

#include "bench/Processes.h"
#include "bench/Report.h"
#include "compose/Layout.h"
#include "compose/Plan.h"
#include "pictures/JpegFile.h"
#include "pictures/Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace varonel::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* Background = "58 110 165"; // the registry's form
constexpr const char* BackgroundHex = "#3a6ea5"; // ImageMagick's
constexpr int Centre = 4;

struct Options {
    std::string Self;
    std::string Exe;
    std::string Drive; // the prefix's drive_c
    std::string Photo;
    std::string Small;
    std::string Out;
    std::string Convert = "convert";
    std::string Types; // ",2,9," and the like: only those display types; empty for all
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    int Rounds = 5;
    bool Window = false;
};
Options options;

std::string ScreenName() {
    return std::to_string(options.ScreenWidth) + "x" + std::to_string(options.ScreenHeight);
}

// The size of a JPEG from its first frame header.
std::optional<PictureSize> JpegSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return jpeg::FrameSize(bytes);
}

// One display type at the centre of this screen, as the composition lays it out.
struct Scenario {
    int Type = 0;
    Plan Layout;
    PictureRect Part;      // what is decoded of the photo
    bool Streamed = false; // the part goes to the file as decoded, band by band
    // No copy shows on the canvas: one pixel is decoded only to check the file, which djpeg
    // -crop of that pixel does not do, so it is no reference for this type.
    bool BackgroundOnly = false;
    bool Scaled = false; // types 9 and 10: the photo resampled onto a screen-sized canvas
    std::string Folder;  // where its Varonel.exe, settings and list are installed
};

std::optional<Scenario> MakeScenario(int type, PictureSize photo) {
    Scenario s;
    s.Type = type;
    RunState run;
    run.ScreenWidth = options.ScreenWidth;
    run.ScreenHeight = options.ScreenHeight;
    run.PictureWidth = photo.Width;
    run.PictureHeight = photo.Height;
    const Offsets at = PositionOffsets(Position::Centre, run.ScreenWidth, run.ScreenHeight,
                                       photo.Width, photo.Height);
    run.OffsetX = at.X;
    run.OffsetY = at.Y;
    if (type == 2) {
        s.Part = {0, 0, photo.Width, photo.Height};
        s.Layout.Width = photo.Width;
        s.Layout.Height = photo.Height;
        s.Streamed = true;
    } else if (type == 9 || type == 10) {
        s.Part = {0, 0, photo.Width, photo.Height};
        s.Layout.Width = options.ScreenWidth;
        s.Layout.Height = options.ScreenHeight;
        s.Scaled = true;
    } else {
        const auto plan = PlanLayout(static_cast<DisplayType>(type), run);
        if (!plan)
            return std::nullopt;
        s.Layout = *plan;
        s.BackgroundOnly = plan->Shown.Width == 0;
        s.Part = s.BackgroundOnly ? PictureRect{0, 0, 1, 1} : plan->Shown;
        s.Streamed = plan->OneCopyFills;
    }
    s.Folder = options.Drive + "/VaronelBench/type" + std::to_string(type);
    return s;
}

std::size_t Bytes(int width, int height) {
    return Image::StrideOf(width) * static_cast<std::size_t>(height);
}

// What the file needs held: one band when streamed, else the decoded part and the canvas.
double NeededMiB(const Scenario& s) {
    // The scaled types: the canvas and a band of the photo's rows.
    if (s.Scaled)
        return static_cast<double>(Bytes(s.Layout.Width, s.Layout.Height) +
                                   Picture::BandBytes({s.Part.Width, s.Part.Height})) /
               (1 << 20);
    const std::size_t bytes =
        s.Streamed ? Picture::BandBytes({s.Part.Width, s.Part.Height})
                   : Bytes(s.Part.Width, s.Part.Height) + Bytes(s.Layout.Width, s.Layout.Height);
    return static_cast<double>(bytes) / (1 << 20);
}

std::string Geometry(int width, int height, long x, long y) {
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d%+ld%+ld", width, height, x, y);
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A program folder holding Varonel.exe, settings naming `list`, and `list` naming `picture`.
void Install(const std::string& folder, const std::string& settings, const std::string& list,
             const std::string& picture) {
    fs::create_directories(folder);
    fs::copy_file(options.Exe, folder + "/Varonel.exe", fs::copy_options::overwrite_existing);
    WriteFile(folder + "/Varonel.Ini", settings);
    if (!list.empty())
        WriteFile(folder + "/" + list, picture + "\r\n");
}

// A change of the wallpaper at logon to a random entry of photo.lst; with `fileOnly`, the
// program's make-only setting: the bitmap is written but the desktop is not told.
std::string ChangeSettings(int type, bool fileOnly) {
    return std::string("[Main]\r\nStartUp=2\r\nMake=") + (fileOnly ? "1" : "0") +
           "\r\n[StartUp]\r\nList=photo.lst\r\nType=" + std::to_string(type) +
           "\r\nPoint=" + std::to_string(Centre) + "\r\n";
}

struct Command {
    std::string Name;
    std::vector<std::string> Arguments; // for RunMeasured: the mode, then the command
    std::string Output;                 // the BMP it writes, for the pixel comparison
};

std::vector<std::string> Measured(std::vector<std::string> command) {
    command.insert(command.begin(), "--measure");
    return command;
}

// ImageMagick doing the same layout: the photo decoded and cut to the part, copied onto a
// canvas of the background colour where the copies go, or written as it is where it fills it.
std::vector<std::string> MagickCommand(const Scenario& s, const std::string& out) {
    if (s.Type == 2)
        return {options.Convert, options.Photo, "-type", "TrueColor", "BMP3:" + out};
    const std::string screen = ScreenName();
    if (s.Type == 9)
        return {options.Convert, options.Photo, "-resize", screen + "^", "-gravity",
                "center",        "-extent",     screen,    "BMP3:" + out};
    if (s.Type == 10)
        return {options.Convert, options.Photo, "-resize", screen, "-background", BackgroundHex,
                "-gravity",      "center",      "-extent", screen, "BMP3:" + out};
    const std::string crop = Geometry(s.Part.Width, s.Part.Height, s.Part.X, s.Part.Y);
    if (s.Streamed)
        return {options.Convert, options.Photo, "-crop",     crop,
                "+repage",       "-type",       "TrueColor", "BMP3:" + out};
    std::vector<std::string> c{options.Convert,
                               options.Photo,
                               "-crop",
                               crop,
                               "+repage",
                               "-write",
                               "mpr:part",
                               "+delete",
                               "-size",
                               std::to_string(s.Layout.Width) + "x" +
                                   std::to_string(s.Layout.Height),
                               std::string("xc:") + BackgroundHex};
    for (const Offsets at : s.Layout.Copies) {
        c.insert(c.end(), {"mpr:part", "-geometry",
                           Geometry(s.Part.Width, s.Part.Height, at.X + s.Part.X, at.Y + s.Part.Y),
                           "-composite"});
    }
    c.insert(c.end(), {"-type", "TrueColor", "BMP3:" + out});
    return c;
}

std::vector<Command> Commands(const std::vector<Scenario>& scenarios) {
    const std::string out = options.Out + "/";
    std::vector<Command> all;
    all.push_back({"nothing",
                   Measured({"wine", options.Drive + "/VaronelBench/nothing/Varonel.exe", "S"}),
                   ""});
    all.push_back({"djpeg -bmp",
                   Measured({"djpeg", "-bmp", "-outfile", out + "djpeg.bmp", options.Photo}),
                   out + "djpeg.bmp"});
    for (const Scenario& s : scenarios) {
        const std::string t = "type" + std::to_string(s.Type);
        all.push_back({"ours " + t, Measured({"wine", s.Folder + "/Varonel.exe", "S"}),
                       s.Folder + "/Varonel.Bmp"});
        all.push_back(
            {"file only " + t, Measured({"wine", s.Folder + "-file/Varonel.exe", "S"}), ""});
        const std::string magick = out + "magick-" + t + ".bmp";
        all.push_back({"magick " + t, Measured(MagickCommand(s, magick)), magick});
        if (s.Type != 2 && !s.Scaled) {
            // djpeg crops into its row-by-row formats only, PPM here.
            const std::string crop = out + "djpeg-crop-" + t + ".ppm";
            all.push_back({"djpeg -crop " + t,
                           Measured({"djpeg", "-crop",
                                     Geometry(s.Part.Width, s.Part.Height, s.Part.X, s.Part.Y),
                                     "-pnm", "-outfile", crop, options.Photo}),
                           ""});
        }
    }
    if (options.Window)
        for (const char* which : {"large", "small"})
            all.push_back({std::string("window ") + which,
                           {"--appear", "^Varonel Ver", "wine",
                            options.Drive + "/VaronelBench/window-" + which + "/Varonel.exe"},
                           ""});
    return all;
}

using Runs = std::map<std::string, std::vector<Finished>>; // every round's run, by command

// Per round, f(run of a, run of b, run of nothing); the median.
template <typename F>
std::optional<double> PairMedian(const Runs& runs, const std::string& a, const std::string& b,
                                 F f) {
    const auto x = runs.find(a);
    const auto y = runs.find(b);
    const auto z = runs.find("nothing");
    if (x == runs.end() || y == runs.end() || z == runs.end())
        return std::nullopt;
    std::vector<double> values;
    for (std::size_t r = 0; r < x->second.size() && r < y->second.size() && r < z->second.size();
         ++r)
        values.push_back(f(x->second[r], y->second[r], z->second[r]));
    return values.empty() ? std::nullopt : std::optional(Median(values));
}

std::optional<double> MedianOf(const Runs& runs, const std::string& name, double Finished::*field) {
    const auto it = runs.find(name);
    if (it == runs.end())
        return std::nullopt;
    std::vector<double> values;
    for (const Finished& f : it->second)
        values.push_back(f.*field);
    return Median(values);
}

std::optional<double> MedianPeakMiB(const Runs& runs, const std::string& name) {
    const auto it = runs.find(name);
    if (it == runs.end())
        return std::nullopt;
    std::vector<double> values;
    for (const Finished& f : it->second)
        values.push_back(static_cast<double>(f.PeakKib) / 1024);
    return Median(values);
}

void PrintReport(const std::vector<Scenario>& scenarios, const std::vector<Command>& commands,
                 const Runs& runs) {
    const auto seconds = &Finished::Seconds;
    const auto raw = [](const Finished& a, const Finished& b, const Finished&) {
        return a.Seconds / b.Seconds;
    };
    const auto net = [](const Finished& a, const Finished& b, const Finished& z) {
        return (a.Seconds - z.Seconds) / b.Seconds;
    };
    const auto magickPerOurs = [](const Finished& a, const Finished& b, const Finished&) {
        return b.Seconds / a.Seconds;
    };
    const auto magickPerOursNet = [](const Finished& a, const Finished& b, const Finished& z) {
        return b.Seconds / (a.Seconds - z.Seconds);
    };
    std::map<std::string, std::optional<std::string>> pixels;
    for (const Command& c : commands)
        if (!c.Output.empty())
            pixels[c.Name] = PixelsOf(c.Output);
    const auto ms = [](std::optional<double> s) {
        return s ? std::optional(*s * 1000) : std::nullopt;
    };
    const auto nothing = MedianOf(runs, "nothing", seconds);
    const auto nothingPeak = MedianPeakMiB(runs, "nothing");

    const std::string screen = ScreenName();
    Goal enlarged{"type 2 net / djpeg -bmp", 0.9, true};
    Goal cropped{"cropped types net / djpeg -crop of the part", 1.25, true};
    Goal magick{"ImageMagick / ours, raw", 1.5, false};
    Goal memory{"canvas types: peak net / (canvas + decoded part)", 1.3, true};
    Goal band{"type 2: peak net, MiB", 32, true};
    Goal scaledMagick{"types 9, 10: ImageMagick / ours net", 2.0, false};
    Goal scaledMemory{"types 9, 10: peak net / (canvas + band)", 1.3, true};

    std::printf("\nVaronel.exe S under Wine on a %s screen, %d rounds; medians; net = minus the "
                "same exe changing nothing (%s ms, peak %s MiB).\n"
                "vs ref = ours / djpeg -bmp (type 2) or / djpeg -crop of the part decoded "
                "(the others); file only = net, with the program's make-only setting:\n"
                "the bitmap written, the desktop not told (so it does not load it); IM/ours = "
                "ImageMagick doing the same layout / ours;\n"
                "needed = what the file needs held: the decoded part and the canvas, or one band "
                "where the part goes to the file as decoded (streamed).\n\n",
                screen.c_str(), options.Rounds, Cell(ms(nothing), "%.0f").c_str(),
                Cell(nothingPeak, "%.1f").c_str());
    std::printf(" %-7s %8s %8s %8s %8s %9s %7s %7s %7s %9s %8s %7s  %s\n", "type", "ours ms",
                "ref ms", "vs ref", "net", "file only", "IM/ours", "same", "peak", "peak net",
                "needed", "/needed", "part decoded");
    for (const Scenario& s : scenarios) {
        const std::string t = "type" + std::to_string(s.Type);
        const std::string ours = "ours " + t;
        const std::string ref = s.Type == 2 ? "djpeg -bmp" : "djpeg -crop " + t;
        const auto oursMs = MedianOf(runs, ours, seconds);
        const auto refMs = MedianOf(runs, ref, seconds);
        const auto vsRef = PairMedian(runs, ours, ref, raw);
        const auto vsRefNet = PairMedian(runs, ours, ref, net);
        const auto fileOnlyNet = PairMedian(runs, "file only " + t, ref, net);
        const auto im = PairMedian(runs, ours, "magick " + t, magickPerOurs);
        const auto imNet = PairMedian(runs, ours, "magick " + t, magickPerOursNet);
        const bool same = pixels[ours] && pixels[ours] == pixels["magick " + t];
        const auto peak = MedianPeakMiB(runs, ours);
        const auto peakNet =
            peak && nothingPeak ? std::optional(*peak - *nothingPeak) : std::nullopt;
        const double needed = NeededMiB(s);
        const auto perNeeded = peakNet ? std::optional(*peakNet / needed) : std::nullopt;
        std::printf(" %-7s %8s %8s %8s %8s %9s %7s %7s %7s %9s %8.1f %7s  %dx%d%s\n", t.c_str(),
                    Cell(ms(oursMs), "%.0f").c_str(), Cell(ms(refMs), "%.0f").c_str(),
                    Cell(vsRef, "%.2f").c_str(), Cell(vsRefNet, "%.2f").c_str(),
                    Cell(fileOnlyNet, "%.2f").c_str(), Cell(im, "%.2f").c_str(),
                    same ? "yes" : "NO", Cell(peak, "%.1f").c_str(), Cell(peakNet, "%.1f").c_str(),
                    needed, Cell(perNeeded, "%.2f").c_str(), s.Part.Width, s.Part.Height,
                    s.Streamed ? " streamed" : (s.BackgroundOnly ? " background only" : ""));
        const std::string at = t + " " + screen;
        if (s.Type == 2) {
            enlarged.Check(vsRefNet, at);
            band.Check(peakNet, at);
            std::printf("   type 2 pixels identical to djpeg -bmp: %s\n",
                        pixels[ours] && pixels[ours] == pixels["djpeg -bmp"] ? "yes" : "NO");
        } else if (s.Scaled) {
            std::printf("   %s: ImageMagick / ours net %s\n", t.c_str(),
                        Cell(imNet, "%.2f").c_str());
            scaledMagick.Check(imNet, at);
            scaledMemory.Check(perNeeded, at);
            continue;
        } else if (!s.BackgroundOnly) {
            cropped.Check(vsRefNet, at);
        }
        magick.Check(im, at);
        if (!s.Streamed)
            memory.Check(perNeeded, at);
    }

    std::printf("\n %-22s %9s %9s %9s %9s\n", "process", "wall ms", "user ms", "kernel ms",
                "peak MiB");
    for (const Command& c : commands) {
        const auto of = [&](double Finished::*field) {
            return Cell(ms(MedianOf(runs, c.Name, field)), "%.1f");
        };
        std::printf(" %-22s %9s %9s %9s %9s\n", c.Name.c_str(), of(&Finished::Seconds).c_str(),
                    of(&Finished::UserSeconds).c_str(), of(&Finished::SystemSeconds).c_str(),
                    Cell(MedianPeakMiB(runs, c.Name), "%.1f").c_str());
    }

    std::vector<const Goal*> goals{&enlarged, &cropped,      &magick,      &memory,
                                   &band,     &scaledMagick, &scaledMemory};
    Goal window{"main window: 24-megapixel entry / small entry, time", 1.6, true};
    Goal windowPeak{"main window with the 24-megapixel entry: peak, MiB", 64, true};
    if (options.Window) {
        const auto ratio = PairMedian(runs, "window large", "window small", raw);
        const auto large = MedianPeakMiB(runs, "window large");
        const auto small = MedianPeakMiB(runs, "window small");
        std::printf("\n Main window until it shows: 24-megapixel entry %s ms, peak %s MiB; small "
                    "entry %s ms, peak %s MiB; time ratio %s\n",
                    Cell(ms(MedianOf(runs, "window large", seconds)), "%.0f").c_str(),
                    Cell(large, "%.1f").c_str(),
                    Cell(ms(MedianOf(runs, "window small", seconds)), "%.0f").c_str(),
                    Cell(small, "%.1f").c_str(), Cell(ratio, "%.2f").c_str());
        window.Check(ratio, screen);
        windowPeak.Check(large, screen);
        goals.push_back(&window);
        goals.push_back(&windowPeak);
    }
    std::printf("\n Goals (%s)\n", screen.c_str());
    for (const Goal* g : goals)
        g->Print();
}

bool TakeOption(const char* arg, const char* prefix, std::string& value) {
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0)
        return false;
    value = arg + n;
    return true;
}

int Run() {
    if (!options.Types.empty())
        options.Types = "," + options.Types + ",";
    const auto photo = JpegSize(options.Photo);
    if (!photo) {
        std::fprintf(stderr, "product_bench: cannot read the size of %s\n", options.Photo.c_str());
        return 2;
    }
    fs::create_directories(options.Out);
    const std::string bench = options.Drive + "/VaronelBench";
    fs::create_directories(bench);
    fs::copy_file(options.Photo, bench + "/photo.jpg", fs::copy_options::overwrite_existing);
    fs::copy_file(options.Small, bench + "/small.jpg", fs::copy_options::overwrite_existing);
    // Every program reads the same copy, inside the prefix.
    options.Photo = bench + "/photo.jpg";
    std::vector<Scenario> scenarios;
    for (int type = 0; type <= 10; ++type)
        if (options.Types.empty() ||
            options.Types.find("," + std::to_string(type) + ",") != std::string::npos)
            if (auto s = MakeScenario(type, *photo)) {
                Install(s->Folder, ChangeSettings(type, false), "photo.lst",
                        "C:\\VaronelBench\\photo.jpg");
                Install(s->Folder + "-file", ChangeSettings(type, true), "photo.lst",
                        "C:\\VaronelBench\\photo.jpg");
                scenarios.push_back(*s);
            }
    Install(bench + "/nothing", ChangeSettings(0, false), "", "");
    for (const char* which : {"large", "small"})
        Install(bench + "/window-" + which,
                "[Main]\r\nList=photo.lst\r\nFileNo=0\r\nType=0\r\nPoint=4\r\n", "photo.lst",
                std::string("C:\\VaronelBench\\") + (which[0] == 'l' ? "photo.jpg" : "small.jpg"));

    const std::vector<Command> commands = Commands(scenarios);
    Runs runs;
    std::mt19937 random(20261220);
    std::vector<std::size_t> order(commands.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Round 0 warms up what every run shares (the files in the page cache, Wine's first
    // starts of each program) and is not counted.
    for (int round = 0; round <= options.Rounds; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        std::fprintf(stderr, "product_bench %s: round %d of %d\n", ScreenName().c_str(), round,
                     options.Rounds);
        for (const std::size_t i : order) {
            const Finished done = RunMeasured(options.Self, commands[i].Arguments);
            if (!done.Ok)
                std::fprintf(stderr, "product_bench: %s failed\n", commands[i].Name.c_str());
            else if (round > 0)
                runs[commands[i].Name].push_back(done);
        }
    }
    PrintReport(scenarios, commands, runs);
    return 0;
}

} // namespace
} // namespace varonel::bench

int main(int argc, char** argv) {
    using namespace varonel::bench;
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0)
        return MeasureMain(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 4 && std::strcmp(argv[1], "--appear") == 0)
        return AppearMain(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    std::string screen, rounds;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--window") == 0)
            options.Window = true;
        else if (!TakeOption(a, "--exe=", options.Exe) &&
                 !TakeOption(a, "--drive=", options.Drive) &&
                 !TakeOption(a, "--photo=", options.Photo) &&
                 !TakeOption(a, "--small=", options.Small) &&
                 !TakeOption(a, "--out=", options.Out) &&
                 !TakeOption(a, "--convert=", options.Convert) &&
                 !TakeOption(a, "--types=", options.Types) && !TakeOption(a, "--screen=", screen) &&
                 !TakeOption(a, "--rounds=", rounds)) {
            std::fprintf(stderr, "product_bench: unknown argument %s\n", a);
            return 2;
        }
    }
    if (options.Exe.empty() || options.Drive.empty() || options.Photo.empty() ||
        options.Small.empty() || options.Out.empty()) {
        std::fprintf(stderr,
                     "usage: %s --exe=Varonel.exe --drive=DRIVE_C --photo=PHOTO.jpg "
                     "--small=SMALL.jpg --out=FOLDER --screen=WxH [--rounds=N] "
                     "[--convert=IMAGEMAGICK] [--window]\n",
                     argv[0]);
        return 2;
    }
    if (!screen.empty())
        std::sscanf(screen.c_str(), "%dx%d", &options.ScreenWidth, &options.ScreenHeight);
    if (!rounds.empty())
        options.Rounds = std::max(1, std::atoi(rounds.c_str()));
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    options.Self = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : argv[0];
    return Run();
}
