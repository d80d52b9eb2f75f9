// The Startup shortcut on the real shell: written into the prefix's Startup folder, read back
// through the shell link object as the logon would, replaced and deleted.
#include "platform/win32/Win32StartUpShortcut.h"

#include "platform/win32/Win32Files.h"
#include "win32/ShortcutFile.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

namespace varonel::testing {
namespace {

// The user's Startup folder as the shell reports it, found here independently of the code
// under test.
std::wstring StartupFolder() {
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

void Remove(const std::wstring& path) {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    win32::FindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search.Get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

class Win32StartUp : public ::testing::Test {
protected:
    Win32StartUp() { Remove(link_); }
    ~Win32StartUp() override {
        Remove(link_);
        for (const auto& other : others_)
            Remove(other);
    }

    ShortcutResult Make(const std::wstring& target, const wchar_t* argument) {
        return shortcut_.MakeStartUpShortcut(target, argument);
    }
    ShortcutResult Delete() { return shortcut_.DeleteStartUpShortcut(); }
    std::optional<ShortcutFields> Read() { return ReadShortcut(link_); }
    bool Present() { return ::GetFileAttributesW(link_.c_str()) != INVALID_FILE_ATTRIBUTES; }
    // A file of another name in the Startup folder, removed when the test ends.
    std::wstring Other(const std::wstring& name) {
        others_.push_back(folder_ + L"\\" + name);
        return others_.back();
    }

    win32::ComApartment com_;
    win32::Win32Files files_;
    win32::Win32StartUpShortcut shortcut_{files_, com_};
    const std::wstring folder_ = StartupFolder();
    const std::wstring link_ = folder_ + L"\\Varonel Start Up.lnk";
    std::vector<std::wstring> others_;
};

const std::wstring Exe = L"C:\\ヴァロネル\\表示\\Varonel.exe"; // 表 ends in the byte 0x5C

TEST_F(Win32StartUp, TheShortcutStartsTheProgramWithItsArgumentAndIsReplacedWhole) {
    ASSERT_FALSE(folder_.empty());
    ASSERT_EQ(Make(Exe, L"S"), ShortcutResult::Done);
    auto fields = Read();
    ASSERT_TRUE(fields) << "a shortcut the shell can load";
    EXPECT_EQ(fields->Target, Exe);
    EXPECT_EQ(fields->Arguments, L"S");
    EXPECT_EQ(fields->ShowCommand, SW_SHOW);
    EXPECT_EQ(fields->WorkingFolder, L"");
    EXPECT_EQ(fields->Description, L"");
    EXPECT_EQ(fields->HotKey, 0);

    ASSERT_EQ(Make(L"C:\\Moved\\Varonel.exe", L"J"), ShortcutResult::Done);
    fields = Read();
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Target, L"C:\\Moved\\Varonel.exe");
    EXPECT_EQ(fields->Arguments, L"J");
    const auto entries = FolderEntries(folder_);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), L"Varonel Start Up.lnk"), 1);
    for (const auto& name : entries)
        EXPECT_EQ(name.find(L"~"), std::wstring::npos) << "left behind: " << name.size();
}

TEST_F(Win32StartUp, DeletingRemovesOnlyThatShortcutAndNeedsNone) {
    const std::wstring other = Other(L"Varonel.lnk");
    const std::wstring similar = Other(L"Varonel Start Up.lnk.bak");
    ASSERT_EQ(Make(Exe, L"S"), ShortcutResult::Done);
    ASSERT_TRUE(::MoveFileW(link_.c_str(), other.c_str())) << "a shortcut that starts the program";
    ASSERT_TRUE(::CopyFileW(other.c_str(), similar.c_str(), FALSE));

    EXPECT_EQ(Delete(), ShortcutResult::Done) << "nothing to delete";
    ASSERT_EQ(Make(Exe, L"J"), ShortcutResult::Done);
    EXPECT_EQ(Delete(), ShortcutResult::Done);
    EXPECT_FALSE(Present());
    EXPECT_EQ(Delete(), ShortcutResult::Done);
    for (const auto& path : {other, similar}) {
        const auto fields = ReadShortcut(path);
        ASSERT_TRUE(fields) << "untouched";
        EXPECT_EQ(fields->Arguments, L"S");
    }
}

// Every name that appears in a folder while it is watched, as the system reports changes.
class FolderWatch {
public:
    explicit FolderWatch(const std::wstring& folder)
        : folder_(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                                nullptr)),
          event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        Ask();
    }
    bool Watching() const { return static_cast<bool>(folder_) && asked_; }
    // The names seen so far, after waiting a moment for the last changes to come.
    std::vector<std::wstring> Names() {
        while (asked_ && ::WaitForSingleObject(event_.Get(), 500) == WAIT_OBJECT_0) {
            DWORD got = 0;
            if (!::GetOverlappedResult(folder_.Get(), &overlapped_, &got, FALSE))
                break;
            for (std::size_t at = 0; got > 0 && at < got;) {
                const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
                names_.emplace_back(info->FileName, info->FileNameLength / sizeof(wchar_t));
                if (info->NextEntryOffset == 0)
                    break;
                at += info->NextEntryOffset;
            }
            Ask();
        }
        return names_;
    }
    ~FolderWatch() {
        if (asked_) {
            ::CancelIoEx(folder_.Get(), &overlapped_);
            DWORD got = 0;
            ::GetOverlappedResult(folder_.Get(), &overlapped_, &got, TRUE);
        }
    }

private:
    void Ask() {
        ::ResetEvent(event_.Get());
        overlapped_ = {};
        overlapped_.hEvent = event_.Get();
        asked_ = folder_ && ::ReadDirectoryChangesW(folder_.Get(), buffer_, sizeof buffer_, FALSE,
                                                    FILE_NOTIFY_CHANGE_FILE_NAME, nullptr,
                                                    &overlapped_, nullptr);
    }

    win32::FileHandle folder_;
    win32::KernelHandle event_;
    OVERLAPPED overlapped_{};
    alignas(DWORD) BYTE buffer_[16384];
    bool asked_ = false;
    std::vector<std::wstring> names_;
};

// The shell opens every file of the Startup folder at logon: a shortcut being written never
// stands there under a passing name, even while it is saved, so a save cut short (a crash, a
// power cut) leaves nothing there. Neither does a move that fails.
TEST_F(Win32StartUp, NothingButTheShortcutEverStandsInTheStartupFolder) {
    FolderWatch watch(folder_);
    ASSERT_TRUE(watch.Watching());
    ASSERT_EQ(Make(Exe, L"S"), ShortcutResult::Done);
    {
        // Held open without sharing deletion: the move over it fails.
        win32::FileHandle open(::CreateFileW(link_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        EXPECT_EQ(Make(Exe, L"J"), ShortcutResult::Failed);
    }
    ASSERT_EQ(Make(Exe, L"J"), ShortcutResult::Done);
    const auto names = watch.Names();
    EXPECT_FALSE(names.empty()) << "the shortcut's own appearance is seen";
    for (const auto& name : names)
        EXPECT_EQ(name, L"Varonel Start Up.lnk") << ::testing::PrintToString(name);
    const auto fields = Read();
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Arguments, L"J");
}

TEST_F(Win32StartUp, AShortcutThatCannotBeReplacedOrDeletedIsReportedAndStays) {
    enum class Hold { ReadOnly, Open };
    for (const Hold hold : {Hold::ReadOnly, Hold::Open}) {
        ASSERT_EQ(Make(Exe, L"S"), ShortcutResult::Done);
        win32::FileHandle open;
        if (hold == Hold::ReadOnly)
            ::SetFileAttributesW(link_.c_str(), FILE_ATTRIBUTE_READONLY);
        else // as a program holding it open for reading without letting it go
            open.Reset(::CreateFileW(link_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        const int h = static_cast<int>(hold);
        EXPECT_EQ(Make(Exe, L"J"), ShortcutResult::Failed) << h;
        EXPECT_EQ(Delete(), ShortcutResult::Failed) << h;
        open.Reset();
        const auto fields = Read();
        ASSERT_TRUE(fields) << h;
        EXPECT_EQ(fields->Arguments, L"S") << "the old shortcut is whole; " << h;
        for (const auto& name : FolderEntries(folder_))
            EXPECT_EQ(name.find(L"~"), std::wstring::npos) << h;
        Remove(link_);
    }
}

// A program folder the code page cannot hold goes through the wide link interface. A shell
// that keeps the path whole gets the shortcut; one that keeps a link's path in the code page
// only (Wine 8 writes "?" for such characters) gets none, and the shortcut there stays as it
// was: never a shortcut to some other path.
TEST_F(Win32StartUp, ATargetTheCodePageCannotHoldIsKeptWholeOrNotWrittenAtAll) {
    for (const std::wstring target :
         {L"C:\\Caf\u00E9\\\u00F8re\\\u00DCn\u00EF\\Varonel.exe", L"C:\\\uD55C\uAD6D\\Varonel.exe",
          L"C:\\\U0001F600 smile\\Varonel.exe", L"C:\\cafe\u0301\\Varonel.exe"}) {
        SCOPED_TRACE(target.size());
        ASSERT_EQ(Make(Exe, L"J"), ShortcutResult::Done);
        const ShortcutResult made = Make(target, L"S");
        const auto fields = Read();
        ASSERT_TRUE(fields);
        if (made == ShortcutResult::Done) {
            EXPECT_EQ(fields->Target, target);
            EXPECT_EQ(fields->Arguments, L"S");
        } else {
            EXPECT_EQ(made, ShortcutResult::Failed);
            EXPECT_EQ(fields->Target, Exe) << "the shortcut there is left as it was";
            EXPECT_EQ(fields->Arguments, L"J");
        }
        for (const auto& name : FolderEntries(folder_))
            EXPECT_EQ(name.find(L"~"), std::wstring::npos) << "left behind: " << name.size();
    }
}

TEST_F(Win32StartUp, AFolderWithoutAPathFailsAndAnUnknownFolderDoesNothing) {
    // "My Computer" is known to the shell but is no folder of the file system.
    win32::Win32StartUpShortcut noPath(files_, com_, CSIDL_DRIVES);
    EXPECT_EQ(noPath.MakeStartUpShortcut(Exe, L"S"), ShortcutResult::Failed);
    EXPECT_EQ(noPath.DeleteStartUpShortcut(), ShortcutResult::Failed);
    win32::Win32StartUpShortcut unknown(files_, com_, 0x00FF);
    EXPECT_EQ(unknown.MakeStartUpShortcut(Exe, L"S"), ShortcutResult::NoFolder);
    EXPECT_EQ(unknown.DeleteStartUpShortcut(), ShortcutResult::NoFolder);
    EXPECT_FALSE(Present());
}

TEST_F(Win32StartUp, AHiddenShortcutIsNotFoundForDeleting) {
    ASSERT_EQ(Make(Exe, L"S"), ShortcutResult::Done);
    ::SetFileAttributesW(link_.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Delete(), ShortcutResult::Done);
    EXPECT_TRUE(Present());
}

// Run by tests/blackbox/readonly_volume.sh with the Startup folder on a read-only mount that
// holds the shortcut: Wine's DeleteFileW reports success there, and the file stays.
TEST(Win32ReadOnlyStartup, AShortcutThatStaysAfterItsDeletionIsReported) {
    if (!std::getenv("VARONEL_READONLY_STARTUP"))
        GTEST_SKIP() << "needs the Startup folder on a read-only volume";
    win32::ComApartment com;
    win32::Win32Files files;
    win32::Win32StartUpShortcut shortcut(files, com);
    const std::wstring link = StartupFolder() + L"\\Varonel Start Up.lnk";
    ASSERT_NE(::GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(shortcut.DeleteStartUpShortcut(), ShortcutResult::Failed);
    EXPECT_NE(::GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace varonel::testing
