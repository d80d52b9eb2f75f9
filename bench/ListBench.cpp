// How long the list manager's commands take on a list of 5000 entries, from the click to the
// repainted window, against what the same work costs without a window, measured in the same
// run. Built natively (the in-memory platform) and for Windows (run under Wine by
// scripts/bench lists-wine); run through scripts/bench, which prints the table and the goals.
//
//   list_bench [--folder=FOLDER] [--runs=N]
//
// FOLDER (a Windows path ending in a backslash; natively none is needed) must hold the empty
// folders f00 to f49: the pictures go there, 100 to a folder. The lists, in the program's
// folder:
//   photos.lst  the 5000 pictures in a shuffled order. Half of them have camera names
//               (IMG_0000.JPG to IMG_0049.JPG) that every folder repeats, so sorting by name
//               meets ties that the paths decide; the other half have names of their own.
//   dups.lst    2500 of those paths, each twice, shuffled: half the list is duplicates.
// The references: std::stable_sort of the same keys with the same comparator (the platform's
// collation, as the sorted list box orders them), and one scan with a hash set for the
// duplicates. Each figure is the median of the runs; everything a command needs before the
// click (reading the list again, selecting) is outside the timing.

#include "core/Startup.h"
#include "lists/ListEditing.h"
#include "windows/frmFile.h"

#ifdef _WIN32
#include "platform/win32/Win32Platform.h"
#else
#include "platform/memory/MemoryPlatform.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace varonel::bench {
namespace {

constexpr int Folders = 50;
constexpr int PerFolder = 100;

// Answers every question with Yes at once: the time a person reads a box is not the command's.
class AnsweringDialogs final : public Dialogs {
public:
    Answer Message(std::wstring_view, MessageKind kind) override {
        return kind == MessageKind::Question ? Answer::Yes : Answer::Ok;
    }
    std::optional<std::wstring> Input(std::wstring_view, std::wstring_view) override {
        return std::nullopt;
    }
};

#ifdef _WIN32
struct System {
    win32::Win32Platform os;
    AnsweringDialogs dialogs;
    App app{Platform{os.process, os.files, os.profile, os.pictures, os.desktop, dialogs, os.clock,
                     os.startUp, os.threads},
            os.ui};
    static constexpr const char* Name = "Win32 (under Wine: its list boxes and collation)";
    static constexpr bool RatioGoals = false;
};
#else
struct System {
    MemoryPlatform os;
    AnsweringDialogs dialogs;
    App app{Platform{os.process, os.files, os.profile, os.pictures, os.desktop, dialogs, os.clock,
                     os.startUp, os.threads},
            os.ui};
    static constexpr const char* Name = "in-memory (the tests' list boxes and stand-in collation)";
    static constexpr bool RatioGoals = true;
};
#endif

std::wstring Two(int n) {
    return (n < 10 ? L"0" : L"") + std::to_wstring(n);
}

// Every picture path: folder by folder, the camera names first.
std::vector<std::wstring> PicturePaths(const std::wstring& folder) {
    std::vector<std::wstring> paths;
    for (int f = 0; f < Folders; ++f) {
        const std::wstring in = folder + L"f" + Two(f) + L"\\";
        for (int i = 0; i < PerFolder / 2; ++i)
            paths.push_back(in + L"IMG_00" + Two(i) + L".JPG");
        for (int i = 0; i < PerFolder / 2; ++i)
            paths.push_back(in + L"夏の旅行_" + Two(f) + L"_" + Two(i) + L".bmp");
    }
    return paths;
}

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median seconds of `command` over `runs`, each run after `setup` (not timed).
double Measure(int runs, const std::function<void()>& setup, const std::function<void()>& command) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        setup();
        const auto start = Clock::now();
        command();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return Median(times);
}

struct Row {
    std::string What;
    double Ours = 0;
    double Reference = 0; // 0: none
    double Limit = 0;     // the goal for ours / reference, 0: none
    bool Same = true;     // the result equals the reference's
};

class ListBench {
public:
    ListBench(System& system, std::wstring folder, int runs)
        : s_(system), folder_(std::move(folder)), runs_(runs) {}

    void Run() {
        Prepare();
        manager_.Form.Show();
        MeasureLoad();
        for (int order = 0; order < 4; ++order)
            MeasureSort(order);
        MeasureDuplicates();
        MeasureDeleteEveryOther();
        MeasureMove();
        manager_.Form.Unload();
        Print();
    }

private:
    App& app() { return s_.app; }

    // The pictures (tiny: only their existence counts for a list) and the lists.
    void Prepare() {
        FixPaths(app().State, app().Os.process);
        const auto paths = PicturePaths(folder_);
        const Image pixel = Image::Filled(2, 2, {90, 120, 150});
        for (const auto& path : paths)
            if (!app().Os.pictures.SaveBmp(path, pixel)) {
                std::fprintf(stderr, "list_bench: cannot write the pictures (--folder?)\n");
                std::exit(1);
            }
        std::vector<std::wstring> photos = paths;
        std::mt19937 random(2004);
        std::shuffle(photos.begin(), photos.end(), random);
        const auto half = static_cast<std::ptrdiff_t>(photos.size() / 2);
        std::vector<std::wstring> dups(photos.begin(), photos.begin() + half);
        dups.insert(dups.end(), dups.begin(), dups.end());
        std::shuffle(dups.begin(), dups.end(), random);
        const std::wstring& at = app().State.AppPath;
        app().Os.files.ReplaceLines(at + L"photos.lst", photos);
        app().Os.files.ReplaceLines(at + L"dups.lst", dups);
        app().Os.files.ReplaceLines(at + L"empty.lst", {});
        for (const wchar_t* name : {L"photos.lst", L"dups.lst", L"empty.lst"})
            lists_.AddItem(name);
        holder_.Load();
        app().State.ListName = L"photos.lst";
        lists_.SetListIndex(0);
    }

    // As the user's click: the handler runs as an event of the window, then the window paints.
    void Click(const std::function<void()>& handler) {
        manager_.Form.Deliver(handler);
        manager_.Form.Refresh();
    }
    void Press(ui::Button& button) {
        Click([&button] { ui::Invoke(button.OnClick); });
    }
    // Reads the list from its file again, as choosing it again does.
    void Choose(int list) {
        Click([this, list] { manager_.view.cmbList().SetListIndex(list); });
    }
    // Selects from code without the lists' Click handlers, which would preview every entry.
    void Select(const std::function<bool(int)>& which) {
        const auto file = std::exchange(manager_.view.lstFile().OnClick, nullptr);
        const auto path = std::exchange(manager_.view.lstPath().OnClick, nullptr);
        for (int i = 0; i < manager_.view.lstFile().ListCount(); ++i)
            if (which(i)) {
                manager_.view.lstFile().SetSelected(i, true);
                manager_.view.lstPath().SetSelected(i, true);
            }
        manager_.view.lstFile().OnClick = file;
        manager_.view.lstPath().OnClick = path;
    }
    std::vector<std::wstring> Shown() {
        std::vector<std::wstring> paths;
        for (int i = 0; i < manager_.view.lstPath().ListCount(); ++i)
            paths.push_back(manager_.view.lstPath().List(i));
        return paths;
    }

    void MeasureLoad() {
        const double ours = Measure(
            runs_, [this] { Choose(2); }, [this] { Choose(0); });
        rows_.push_back({"load photos.lst (5000 entries) into the panel", ours});
    }

    void MeasureSort(int order) {
        static const char* const Orders[] = {"by name, ascending", "by name, descending",
                                             "by path, ascending", "by path, descending"};
        const auto reload = [this, order] {
            Choose(0);
            manager_.lstSort.SetListIndex(order);
        };
        const double ours = Measure(runs_, reload, [this] { Press(manager_.cmdSort); });
        const std::vector<std::wstring> sorted = Shown();

        // The same keys, sorted stably by the same comparator.
        reload();
        const bool byName = order <= 1;
        std::vector<std::wstring> keys;
        for (int i = 0; i < manager_.view.lstPath().ListCount(); ++i)
            keys.push_back(byName ? FileNameKey(manager_.view.lstFile().List(i),
                                                manager_.view.lstPath().List(i))
                                  : manager_.view.lstPath().List(i));
        ui::Application& ui = app().Ui;
        std::vector<std::wstring> work;
        const double reference = Measure(
            runs_, [&] { work = keys; },
            [&] {
                std::stable_sort(work.begin(), work.end(), [&ui](const auto& a, const auto& b) {
                    return ui.Collate(a, b) < 0;
                });
            });
        if (order == 1 || order == 3)
            std::reverse(work.begin(), work.end());
        std::vector<std::wstring> expected;
        for (const auto& key : work)
            expected.push_back(byName ? key.substr(NameKeyWidth) : key);
        rows_.push_back(
            {std::string("sort ") + Orders[order], ours, reference, 1.2, sorted == expected});
    }

    void MeasureDuplicates() {
        const double ours = Measure(
            runs_, [this] { Choose(1); }, [this] { Press(manager_.cmdSDelete); });
        const std::vector<std::wstring> kept = Shown();

        Choose(1);
        const std::vector<std::wstring> all = Shown();
        std::vector<std::wstring_view> paths(all.begin(), all.end());
        std::vector<bool> later;
        const double reference = Measure(
            runs_, [] {},
            [&] {
                later.assign(paths.size(), false);
                std::unordered_set<std::wstring_view> seen;
                seen.reserve(paths.size());
                for (std::size_t i = 0; i < paths.size(); ++i)
                    later[i] = !seen.insert(paths[i]).second;
            });
        std::vector<std::wstring> expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!later[i])
                expected.push_back(all[i]);
        rows_.push_back(
            {"remove duplicates (2500 of 5000)", ours, reference, 1.5, kept == expected});
    }

    void MeasureDeleteEveryOther() {
        const auto setup = [this] {
            Choose(0);
            Select([](int i) { return i % 2 == 0; });
        };
        const double ours = Measure(runs_, setup, [this] { Press(manager_.cmdDelete); });
        rows_.push_back({"delete every other entry (2500 selected)", ours, 0, 0,
                         manager_.view.lstPath().ListCount() == Folders * PerFolder / 2});
    }

    void MeasureMove() {
        const auto setup = [this] {
            Choose(0);
            Select([](int i) { return i == 2500; });
        };
        const double ours = Measure(runs_, setup, [this] { Press(manager_.cmdDown); });
        rows_.push_back(
            {"move one entry down", ours, 0, 0, manager_.view.lstFile().Selected(2501)});
    }

    // The ratios' goals are set for the native run, where the references are the same work
    // done without a window; under Wine the goal is the time itself.
    void Print() const {
        std::printf("\nList manager, 5000 entries, %s; medians of %d runs\n\n", System::Name,
                    runs_);
        std::printf(" %-46s %10s %12s %7s  %s\n", "command (click to repaint)", "ours ms",
                    "reference ms", "ratio", System::RatioGoals ? "goal" : "");
        bool met = true;
        bool fast = true;
        for (const Row& r : rows_) {
            const double ratio = r.Reference > 0 ? r.Ours / r.Reference : 0;
            std::string goal;
            if (r.Limit > 0 && System::RatioGoals) {
                const bool ok = ratio <= r.Limit;
                met = met && ok;
                goal =
                    (ok ? "met (<= " : "MISSED (<= ") + std::to_string(r.Limit).substr(0, 3) + ")";
            }
            if (!r.Same) {
                goal += " RESULT DIFFERS";
                met = false;
            }
            fast = fast && r.Ours < 0.3;
            if (r.Reference > 0)
                std::printf(" %-46s %10.2f %12.2f %7.2f  %s\n", r.What.c_str(), r.Ours * 1e3,
                            r.Reference * 1e3, ratio, goal.c_str());
            else
                std::printf(" %-46s %10.2f %12s %7s  %s\n", r.What.c_str(), r.Ours * 1e3, "", "",
                            goal.c_str());
        }
        if (System::RatioGoals)
            std::printf("\n Goals: the ratios %s; every result the reference's: %s\n",
                        met ? "met" : "NOT met", met ? "yes" : "see above");
        else
            std::printf("\n Goal: every command under 0.3 s from click to repaint: %s%s\n",
                        fast ? "met" : "NOT met", met ? "" : "; A RESULT DIFFERS");
    }

    System& s_;
    std::wstring folder_;
    int runs_;
    // The main window's list names, as the list manager takes them and hands them back.
    ui::Form holder_{s_.app.Ui};
    ui::ComboBox lists_{holder_};
    frmFile manager_{s_.app, lists_};
    std::vector<Row> rows_;
};

} // namespace
} // namespace varonel::bench

int main(int argc, char** argv) {
#ifdef _WIN32
    std::wstring folder;
#else
    std::wstring folder = L"C:\\Bench\\";
#endif
    int runs = 21;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--folder="))
            folder = std::wstring(arg.begin() + 9, arg.end()); // ASCII paths
        else if (arg.starts_with("--runs="))
            runs = std::max(1, std::atoi(arg.c_str() + 7));
    }
    if (folder.empty()) {
        std::fprintf(stderr, "list_bench: --folder=FOLDER\\ holding f00 to f49 is needed\n");
        return 2;
    }
    auto system = std::make_unique<varonel::bench::System>();
    varonel::bench::ListBench(*system, folder, runs).Run();
    return 0;
}
