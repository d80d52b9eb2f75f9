// What a user of the main window feels, on the Win32 toolkit (run under Wine by
// scripts/bench ui, which times the djpeg references in the same run and prints the ratios):
//
//   ui_bench --folder=FOLDER --photo=NAME --small=NAME [--runs=N]
//
// FOLDER (a Windows path ending in a backslash) holds the photo, the small picture and the
// folder big with the 5000 pictures p0000.jpg to p4999.jpg. Printed,
// one "name seconds" line each, medians of the runs:
//   change    one press of the Down key in the list: from the press to the window idle with
//             the new preview painted
//   held      the Down key held for 50 steps at the system's usual repeat (500 ms, then every
//             33 ms): from the key's release to the window idle with the last preview painted
//   open0     the main window opening on an empty list: from its making until it is open for
//             the user, shown and painted with its labels (a thread timer says when: the
//             system makes WM_TIMER only once nothing else waits, painting included)
//   open5000  the same with a list of 5000 entries, each a file of its own (links to the
//             photo, all in one folder), the first one current: its labels are painted, its
//             preview is still to come, as every preview comes, when the window is idle
//   preview5000  the same opening until the window is idle with the first entry's preview
//             painted too
//   open-ratio  the median of open5000 / open0 taken round by round (not seconds)
//   viewer    the viewer on the photo: from the double click to the viewer idle, painted
//   viewer0   the same on the small picture: the window's own cost
// The keys come from another thread through SendInput, as the keyboard's would, while this
// thread handles messages; "idle" is no message for a while after the last one handled.

#include "core/Startup.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/ui/Win32Ui.h"
#include "windows/Windows.h"
#include "windows/frmMain.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <windows.h>

namespace varonel::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Handles messages until none has come for `quiet` after the last one and `done` holds; the
// moment the last one handled ended.
Clock::time_point
HandleUntilIdle(const std::function<bool()>& done,
                std::chrono::milliseconds quiet = std::chrono::milliseconds(120)) {
    Clock::time_point last = Clock::now();
    while (true) {
        MSG message;
        bool handled = false;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            handled = true;
        }
        if (handled)
            last = Clock::now();
        if (done() && Clock::now() - last >= quiet)
            return last;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof input);
}

struct System {
    win32::Win32Platform os;
    App app{os.Services(), os.ui};
};

class UiBench {
public:
    UiBench(std::wstring folder, std::wstring photo, std::wstring small, int runs)
        : folder_(std::move(folder)), photo_(folder_ + photo), small_(folder_ + small),
          runs_(runs) {
        FixPaths(s_.app.State, s_.app.Os.process);
        const std::wstring& at = s_.app.State.AppPath;
        s_.app.Os.files.ReplaceLines(at + L"empty.lst", {});
        s_.app.Os.files.ReplaceLines(at + L"photos.lst", std::vector<std::wstring>(60, photo_));
        s_.app.Os.files.ReplaceLines(at + L"small.lst", {small_});
        std::vector<std::wstring> big;
        for (int i = 0; i < 5000; ++i) {
            wchar_t name[32];
            std::swprintf(name, std::size(name), L"big\\p%04d.jpg", i);
            big.push_back(folder_ + name);
        }
        s_.app.Os.files.ReplaceLines(at + L"big.lst", big);
    }

    void Run() {
        std::vector<double> open0, open5000, preview5000, openRatio;
        for (int r = 0; r < runs_; ++r) {
            open0.push_back(Open(L"empty.lst").opened);
            const Opening big = Open(L"big.lst");
            if (big.entries != 5000)
                std::fprintf(stderr, "ui_bench: big.lst opened with %d entries\n", big.entries);
            open5000.push_back(big.opened);
            preview5000.push_back(big.previewed);
            // The two openings of a round a fraction of a second apart: the same load.
            openRatio.push_back(big.opened / open0.back());
        }
        Print("open0", Median(open0));
        Print("open5000", Median(open5000));
        Print("preview5000", Median(preview5000));
        std::printf("open-ratio %.2f\n", Median(openRatio));

        Windows windows(s_.app);
        Remember(L"photos.lst");
        frmMain& main = windows.Main();
        main.Show();
        ::SetForegroundWindow(win32::HandleOf(main.Form));
        main.view.lstFile().SetFocus();
        HandleUntilIdle([] { return true; });

        std::vector<double> change, held, viewer, viewer0;
        for (int r = 0; r < runs_; ++r) {
            change.push_back(Change(main, r % 2 == 0 ? VK_DOWN : VK_UP));
            held.push_back(Held(main, r % 2 == 0 ? VK_DOWN : VK_UP));
        }
        Print("change", Median(change));
        Print("held", Median(held));
        // In turns, so that both see the same load of the machine.
        for (int r = 0; r < runs_; ++r) {
            for (const wchar_t* list : {L"photos.lst", L"small.lst"}) {
                main.view.cmbList().SetListIndex(ListIndexOf(main, list));
                HandleUntilIdle([] { return true; });
                (list == std::wstring_view(L"small.lst") ? viewer0 : viewer)
                    .push_back(Viewer(main));
            }
        }
        Print("viewer", Median(viewer));
        Print("viewer0", Median(viewer0));
        main.Form.Unload();
    }

private:
    static void Print(const char* name, double seconds) {
        std::printf("%s %.4f\n", name, seconds);
        std::fflush(stdout);
    }

    void Remember(const std::wstring& list) {
        s_.app.Os.files.ReplaceLines(s_.app.State.IniPath,
                                     {L"[Main]", L"List=" + list, L"FileNo=0"});
    }

    static int ListIndexOf(frmMain& main, const std::wstring& name) {
        for (int i = 0; i < main.view.cmbList().ListCount(); ++i)
            if (main.view.cmbList().List(i) == name)
                return i;
        return 0;
    }

    struct Opening {
        double opened;    // shown and painted, with its labels
        double previewed; // idle with the preview painted too
        int entries;
    };
    Opening Open(const std::wstring& list) {
        Remember(list);
        openedAt_ = {};
        previewEarly_ = false;
        const auto start = Clock::now();
        // Set before anything of the window exists, it is the first timer to be due: the
        // preview's own idle work comes after it.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, &UiBench::OpenedIdle);
        Windows windows(s_.app);
        opening_ = &windows.Main();
        windows.Main().Show();
        const auto end = HandleUntilIdle([] { return openedAt_ != Clock::time_point{}; });
        ::KillTimer(nullptr, timer);
        opening_ = nullptr;
        if (previewEarly_)
            std::fprintf(stderr, "ui_bench: the preview was decoded before the window was idle\n");
        const int entries = windows.Main().view.lstFile().ListCount();
        windows.Main().Form.Unload();
        HandleUntilIdle([] { return true; }, std::chrono::milliseconds(30));
        return {Seconds(openedAt_ - start), Seconds(end - start), entries};
    }
    static void CALLBACK OpenedIdle(HWND, UINT, UINT_PTR timer, DWORD) noexcept {
        ::KillTimer(nullptr, timer);
        openedAt_ = Clock::now();
        // With entries, the preview must still be waiting: the time is the window's own.
        previewEarly_ = opening_ && opening_->view.lstFile().ListCount() > 0 &&
                        !opening_->view.preview().Waiting();
    }
    static inline Clock::time_point openedAt_;
    static inline frmMain* opening_ = nullptr;
    static inline bool previewEarly_ = false;

    // One press: from the key going down.
    double Change(frmMain&, WORD key) {
        std::atomic<bool> sent = false;
        Clock::time_point start;
        std::thread keyboard([&] {
            start = Clock::now();
            Key(key, false);
            Key(key, true);
            sent = true;
        });
        const auto end = HandleUntilIdle([&] { return sent.load(); });
        keyboard.join();
        return Seconds(end - start);
    }

    // Held for 50 steps: from the release.
    double Held(frmMain&, WORD key) {
        std::atomic<bool> released = false;
        Clock::time_point release;
        std::thread keyboard([&] {
            const auto start = Clock::now();
            for (int step = 0; step < 50; ++step) {
                std::this_thread::sleep_until(
                    start + std::chrono::milliseconds(step == 0 ? 0 : 500 + 33 * (step - 1)));
                Key(key, false);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = Clock::now();
            Key(key, true);
            released = true;
        });
        const auto end = HandleUntilIdle([&] { return released.load(); });
        keyboard.join();
        return Seconds(end - release);
    }

    // From the double click to the viewer idle and painted; then it is closed. A thread timer
    // says when: the system makes WM_TIMER only once nothing else waits, painting included.
    double Viewer(frmMain& main) {
        shownAt_ = {};
        const auto start = Clock::now();
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, &UiBench::ViewerIdle);
        main.view.OnViewer();
        ::KillTimer(nullptr, timer);
        HandleUntilIdle([] { return true; }, std::chrono::milliseconds(30));
        return Seconds(shownAt_ - start);
    }
    static void CALLBACK ViewerIdle(HWND, UINT, UINT_PTR timer, DWORD) noexcept {
        ::KillTimer(nullptr, timer);
        shownAt_ = Clock::now();
        ::PostMessageW(::GetActiveWindow(), WM_CLOSE, 0, 0);
    }
    static inline Clock::time_point shownAt_;

    System s_;
    std::wstring folder_, photo_, small_;
    int runs_;
};

std::wstring Wide(const char* text) {
    std::wstring wide;
    for (const char* c = text; *c; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

} // namespace
} // namespace varonel::bench

int main(int argc, char** argv) {
    std::wstring folder, photo, small;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const std::size_t length = std::strlen(name);
            return arg.compare(0, length, name) == 0 ? argv[i] + length : nullptr;
        };
        if (const char* v = value("--folder="))
            folder = varonel::bench::Wide(v);
        else if (const char* p = value("--photo="))
            photo = varonel::bench::Wide(p);
        else if (const char* s = value("--small="))
            small = varonel::bench::Wide(s);
        else if (const char* r = value("--runs="))
            runs = std::max(1, std::atoi(r));
    }
    if (folder.empty() || photo.empty() || small.empty()) {
        std::fprintf(stderr, "ui_bench --folder=FOLDER --photo=NAME --small=NAME [--runs=N]\n");
        return 2;
    }
    varonel::bench::UiBench(folder, photo, small, runs).Run();
    return 0;
}
