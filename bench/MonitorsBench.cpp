// Several monitors against one: for each display type, the wallpaper of two 3840 x 2160
// monitors side by side (one 7680 x 2160 file, each half composed as its own screen) against
// the sum of two runs for one 3840 x 2160 screen, each a process of its own, in rounds whose
// order is shuffled afresh, the ratio taken pair by pair within a round. Both monitors show the
// photo, as "S" has them by default; and, for comparison, each its own picture (Monitors 1: a
// copy of the photo under another name, so that nothing is shared between the two). Also each
// two-monitor run's peak memory above an idle process, against the canvas over both monitors
// plus one monitor-sized decoded part.
//
//   monitors_bench --picture=PHOTO.jpg --out=FOLDER [--rounds=N]
//   monitors_bench --compose PHOTO BITMAP TYPE MONITORS [SECOND]   one composition, as measured;
//                                                                  SECOND: the other monitor's
#include "bench/FilePictures.h"
#include "bench/Processes.h"
#include "compose/DisplayTypes.h"
#include "compose/Monitors.h"
#include "platform/memory/MemoryThreads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace varonel::bench {
namespace {

constexpr int Width = 3840;
constexpr int Height = 2160;
constexpr Rgb Background{58, 110, 165};

ScreenShows ShowsFor(DisplayType type) {
    const DesktopStyle style = DesktopStyleFor(type);
    return style.WallpaperStyle == L"2"  ? ScreenShows::Stretched
           : style.TileWallpaper == L"1" ? ScreenShows::Tiled
                                         : ScreenShows::Centred;
}

int ComposeOnce(int argc, char** argv) {
    FilePictures pictures;
    MemoryThreads threads;
    const auto type = static_cast<DisplayType>(std::atoi(argv[4]));
    const int monitors = std::atoi(argv[5]);
    const std::wstring photo = Wide(argv[2]);
    const std::wstring bitmap = Wide(argv[3]);
    if (monitors == 1) {
        const CompositionRequest request{photo, type, Position::Centre, bitmap};
        return ComposeWallpaper(request, {pictures, {Width, Height}, Background, &threads}) ==
                       Composed::Saved
                   ? 0
                   : 1;
    }
    MonitorsRequest request;
    const std::wstring second = argc > 6 ? Wide(argv[6]) : photo;
    for (int i = 0; i < monitors; ++i)
        request.Monitors.push_back({{i * Width, 0, Width, Height, i == 0}, i ? second : photo});
    request.Type = type;
    request.Point = Position::Centre;
    request.Shows = ShowsFor(type);
    request.How = Spread::Span;
    request.Bitmap = bitmap;
    return ComposeMonitors(request, {pictures, {Width, Height}, Background, &threads}) ==
                   Composed::Saved
               ? 0
               : 1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Option(int argc, char** argv, const char* prefix, const char* fallback) {
    const std::size_t n = std::strlen(prefix);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, n) == 0)
            return argv[i] + n;
    return fallback;
}

} // namespace
} // namespace varonel::bench

int main(int argc, char** argv) {
    using namespace varonel::bench;
    if ((argc == 6 || argc == 7) && std::strcmp(argv[1], "--compose") == 0)
        return ComposeOnce(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0)
        return MeasureMain(std::vector<std::string>(argv + 2, argv + argc));
    if (argc == 2 && std::strcmp(argv[1], "--idle") == 0)
        return 0;
    const std::string photo = Option(argc, argv, "--picture=", "");
    const std::string out = Option(argc, argv, "--out=", "");
    const int rounds = std::max(1, std::atoi(Option(argc, argv, "--rounds=", "7").c_str()));
    if (photo.empty() || out.empty()) {
        std::fprintf(stderr, "usage: %s --picture=PHOTO.jpg --out=FOLDER [--rounds=N]\n", argv[0]);
        return 2;
    }
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    self.resize(length > 0 ? static_cast<std::size_t>(length) : 0);

    const auto run = [&](const std::vector<std::string>& command) {
        std::vector<std::string> arguments{"--measure", self};
        arguments.insert(arguments.end(), command.begin(), command.end());
        return RunMeasured(self, arguments);
    };
    // The same photo under another name: a picture of its own for the second monitor.
    const std::string second = out + "/second-picture.jpg";
    std::filesystem::copy_file(photo, second, std::filesystem::copy_options::overwrite_existing);
    long idle = 0;
    for (int i = 0; i < 3; ++i)
        idle = std::max(idle, run({"--idle"}).PeakKib);

    // What the goal allows: the canvas over both monitors and one monitor's decoded part.
    const double canvasMib = 2.0 * Width * 3 * Height / (1024 * 1024);
    const double partMib = 1.0 * Width * 3 * Height / (1024 * 1024);
    std::printf("two %dx%d monitors against two single runs, %d rounds; idle process %.1f MiB\n",
                Width, Height, rounds, static_cast<double>(idle) / 1024);
    std::printf("%-5s %10s %10s %7s %10s %7s %11s %8s\n", "type", "two ms", "2x one ms", "ratio",
                "own ms", "ratio", "peak-idle", "/needed");
    std::mt19937 shuffle(20261220);
    bool met = true;
    for (int type = 0; type <= 10; ++type) {
        const std::string t = std::to_string(type);
        std::vector<double> ratios, ownRatios, two, own, ones;
        long peak = 0;
        for (int r = 0; r < rounds; ++r) {
            // Both single runs and the two double runs of one round, in a fresh order.
            std::vector<int> order{0, 1, 2, 3};
            std::shuffle(order.begin(), order.end(), shuffle);
            double single = 0, both = 0, owned = 0;
            for (const int which : order) {
                const Finished done =
                    which == 3   ? run({"--compose", photo, out + "/two.bmp", t, "2", second})
                    : which == 2 ? run({"--compose", photo, out + "/two.bmp", t, "2"})
                                 : run({"--compose", photo, out + "/one.bmp", t, "1"});
                if (!done.Ok) {
                    std::fprintf(stderr, "type %d: a composition failed\n", type);
                    return 1;
                }
                if (which >= 2)
                    peak = std::max(peak, done.PeakKib);
                (which == 3 ? owned : which == 2 ? both : single) += done.Seconds;
            }
            ratios.push_back(both / single);
            ownRatios.push_back(owned / single);
            two.push_back(both);
            own.push_back(owned);
            ones.push_back(single);
        }
        const double added = static_cast<double>(peak - idle) / 1024;
        const double ratio = Median(ratios);
        const double needed = added / (canvasMib + partMib);
        met = met && ratio <= 1.1 && needed <= 1.3;
        std::printf("%-5d %10.1f %10.1f %7.2f %10.1f %7.2f %7.1f MiB %8.2f\n", type,
                    Median(two) * 1000, Median(ones) * 1000, ratio, Median(own) * 1000,
                    Median(ownRatios), added, needed);
    }
    std::printf("goals: ratio (one picture) <= 1.10, peak-idle (either) <= 1.30 x (canvas %.1f + "
                "part %.1f MiB): %s\n",
                canvasMib, partMib, met ? "met" : "NOT met");
    return 0;
}
