// The main window on real Win32 controls: a drop of a whole list's worth of pictures, the
// largest a list can take, through OLE into the panel. The time it takes is printed, not
// asserted: it depends on the machine.
#include "core/ListFile.h"
#include "core/Startup.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/ui/Win32Ui.h"
#include "win32/FileDropData.h"
#include "win32/LayoutCheck.h"
#include "windows/Windows.h"
#include "windows/frmMain.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

// Handles every message that is waiting, paints included.
void HandleWaitingMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// The program's folder for the test, under the system's temporary folder: the window writes
// its list and settings there when it closes. Removed with them.
class ProgramFolder {
public:
    ProgramFolder() {
        wchar_t temp[MAX_PATH + 1];
        ::GetTempPathW(MAX_PATH + 1, temp);
        path_ = std::wstring(temp) + L"varonel-main-" + std::to_wstring(::GetCurrentProcessId()) +
                L"\\";
        ::CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ProgramFolder() {
        WIN32_FIND_DATAW found{};
        const win32::FindHandle search(::FindFirstFileW((path_ + L"*").c_str(), &found));
        if (search) {
            do
                ::DeleteFileW((path_ + found.cFileName).c_str());
            while (::FindNextFileW(search.Get(), &found));
        }
        ::RemoveDirectoryW(path_.c_str());
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

// The folder "drop" of the test pictures (make-pictures.sh): p0000.bmp to p4999.bmp, and a
// note<number>.txt beside every tenth from p0010.bmp on.
std::wstring DropFolder() {
    const char* pictures = std::getenv("VARONEL_TEST_PICTURES");
    return pictures ? std::wstring(pictures, pictures + std::strlen(pictures)) + L"\\drop\\"
                    : std::wstring();
}

std::wstring Numbered(const wchar_t* format, int i) {
    wchar_t name[32];
    std::swprintf(name, 32, format, i);
    return name;
}

TEST(Win32MainWindow, ADropOfAFullListsWorthOfPicturesFillsThePanelSortedAndShowsTheLast) {
    const std::wstring pictures = DropFolder();
    ASSERT_FALSE(pictures.empty()) << "VARONEL_TEST_PICTURES is not set: run the tests by ctest";
    ProgramFolder folder;
    win32::Win32Platform os;
    App app{os.Services(), os.ui};
    Windows windows(app);
    FixPaths(app.State, app.Os.process);
    app.State.AppPath = folder.Path();
    app.State.IniPath = folder.Path() + L"Varonel.Ini";
    app.State.BmpPath = folder.Path() + L"Varonel.Bmp";

    // As the shell could give them: out of order, the notes among them.
    std::vector<std::wstring> dropped;
    for (int n = 0; n < MaxListEntries; ++n) {
        const int i = n * 7919 % MaxListEntries; // 7919 is prime: every number once
        dropped.push_back(pictures + Numbered(L"p%04d.bmp", i));
        if (i > 0 && i % 10 == 0)
            dropped.push_back(pictures + Numbered(L"note%04d.txt", i));
    }

    frmMain& main = windows.Main();
    main.Show();
    HandleWaitingMessages();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(DropOn(win32::DropTargetOf(main.view.lstFile()), dropped));
    HandleWaitingMessages();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ measured ] a drop of %zu files (%d pictures) into the main window's panel, "
                "painted: %.2f s\n",
                dropped.size(), MaxListEntries, seconds);

    ASSERT_EQ(main.view.lstPath().ListCount(), MaxListEntries);
    for (int i = 0; i < MaxListEntries; ++i)
        ASSERT_EQ(main.view.lstPath().List(i), pictures + Numbered(L"p%04d.bmp", i)) << i;
    const HWND list = win32::HandleOf(main.view.lstFile());
    EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), MaxListEntries);
    EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), MaxListEntries - 1);
    EXPECT_EQ(main.view.lblNo().Caption(), L"5000/5000");
    EXPECT_EQ(main.view.lblXYSize().Caption(), L"X=4 Y=3");
    main.Form.Unload();
    HandleWaitingMessages();
}

TEST(Win32MainWindow, TypeAndPositionBoxesShowEveryEntryWhole) {
    ProgramFolder folder;
    win32::Win32Platform os;
    App app{os.Services(), os.ui};
    Windows windows(app);
    FixPaths(app.State, app.Os.process);
    app.State.AppPath = folder.Path();
    app.State.IniPath = folder.Path() + L"Varonel.Ini";
    app.State.BmpPath = folder.Path() + L"Varonel.Bmp";
    frmMain& main = windows.Main();
    main.Show();
    HandleWaitingMessages();
    EXPECT_EQ(::SendMessageW(win32::HandleOf(main.cmbType), CB_GETCOUNT, 0, 0), 11);
    for (ui::ComboBox* box : {&main.cmbType, &main.cmbPoint})
        for (const auto& clipped : ClippedEntries(*box))
            ADD_FAILURE() << clipped;
    main.Form.Unload();
}

} // namespace
} // namespace varonel::testing
