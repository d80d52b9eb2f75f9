// Facts of the real Win32 platform that only it can show.
#include "BuildSettings.h"
#include "platform/Ansi.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Process.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace varonel::testing {
namespace {

// Checks the platform code against the running system: text encoding, the version resource,
// command lines, the single-instance marker, starting programs, drives and deletion. The code page
// test states what the encoding test after it depends on, since its expected bytes hold only under
// 932. ScratchFolder and HelperFolder supply real files for the command test. The read-only volume
// test needs a path from the environment and is skipped without one.
TEST(Win32Ansi, SystemCodePageIs932) {
    EXPECT_EQ(::GetACP(), 932u);
}

TEST(Win32Ansi, JapaneseTextRoundTripsAndUnrepresentableIsReported) {
    const std::wstring text = L"C:\\写真\\表示ソ.bmp"; // 表 and ソ end in the byte 0x5C
    const auto bytes = ansi::Encode(text);
    ASSERT_TRUE(bytes);
    // The byte 5C appears here in two roles: alone it is the folder separator, while after 95 or
    // 83 it is the second half of a character. Code that splits the bytes at every 5C would cut
    // both names.
    EXPECT_EQ(*bytes, "C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\xA6\x83\x5C.bmp");
    EXPECT_EQ(ansi::Decode(*bytes), text);
    // Code page 932 has no é. The whole text is refused rather than turned into "cafe", which
    // would name a different file.
    EXPECT_FALSE(ansi::Encode(L"café"));
    EXPECT_FALSE(ansi::Encode(L"\u00A5")) << "no best-fit stand-in for the yen sign";
    EXPECT_FALSE(ansi::Encode(std::wstring(1, wchar_t(0xD800)))) << "a lone surrogate";
}

// This program's file carries Varonel.exe's resources: their version is the one the windows show.
TEST(Win32Resources, FileVersionIsTheProgramsVersion) {
    wchar_t path[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    // The size is 0 when the file has no version resource, which leaves the vector empty for the
    // next check to catch.
    std::vector<BYTE> info(::GetFileVersionInfoSizeW(path, nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data()));
    void* value = nullptr;
    UINT length = 0;
    // The block in the path names one language and code page pair; strings stored under another
    // pair are not found. The returned pointer leads into info, which must outlive its use.
    ASSERT_TRUE(
        ::VerQueryValueW(info.data(), L"\\StringFileInfo\\041104B0\\FileVersion", &value, &length));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), build::Version);
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &value, &length));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    // "1.04" is the file version 1.4.
    const std::wstring version = build::Version;
    const std::size_t dot = version.find(L'.');
    // Without a dot, find gives npos, and npos + 1 wraps to 0, so the minor number would be read
    // from the whole text.
    ASSERT_NE(dot, std::wstring::npos);
    EXPECT_EQ(HIWORD(fixed.dwFileVersionMS), std::stoi(version.substr(0, dot)));
    // std::stoi reads "04" as decimal 4, so the leading zero does not matter.
    EXPECT_EQ(LOWORD(fixed.dwFileVersionMS), std::stoi(version.substr(dot + 1)));
}

TEST(Win32Process, ArgumentsFollowTheProgramToken) {
    // Blanks between the program and its arguments are dropped, but those at the end stay, as in
    // "j ". A closing quote ends the program token even with no blank after it, and a blank inside
    // quotes does not.
    const struct {
        const wchar_t* commandLine;
        const wchar_t* arguments;
    } cases[] = {
        {L"Varonel.exe S", L"S"},
        {L"\"C:\\Program Files\\Varonel\\Varonel.exe\"  j ", L"j "},
        {L"\"C:\\a b\\Varonel.exe\"S", L"S"},
        {L"C:\\Varonel\\Varonel.exe", L""},
        {L"\"C:\\Varonel\\Varonel.exe\"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::ArgumentsOf(c.commandLine), c.arguments);
}

// Callers have to add the separator themselves before a file name.
TEST(Win32Process, ProgramFolderHasNoTrailingBackslash) {
    win32::Win32Process process;
    const std::wstring folder = process.ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), L'\\');
    EXPECT_NE(::GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Process, OnlyOneClaimOfTheMarkerSucceeds) {
    win32::Win32Process first;
    ASSERT_TRUE(first.ClaimSingleInstance());
    // Both objects live in one process, so the marker belongs to the object that claimed it, not
    // to the process as a whole. The first must still be alive here.
    win32::Win32Process second;
    EXPECT_FALSE(second.ClaimSingleInstance());
}

TEST(Win32Process, TheClaimAnswersForTheMarkerAloneAndEndsWithItsHolder) {
    {
        win32::Win32Process first;
        ::SetLastError(ERROR_ALREADY_EXISTS); // left over from some earlier call
        // A claim that took the last error for its own answer, without a fresh result, would see a
        // holder where there is none.
        ASSERT_TRUE(first.ClaimSingleInstance());
    }
    win32::Win32Process next;
    EXPECT_TRUE(next.ClaimSingleInstance()) << "the marker went with its holder";
}

// A folder under the temporary folder, removed with what it holds when the test ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const wchar_t* name) {
        wchar_t temp[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH + 1, temp);
        path_ = std::wstring(temp) + name + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        ::CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() {
        // Newest first, so contents go before their folder: my tools\mark.exe, then my tools, then
        // my.exe. DeleteFileW fails on a folder, and RemoveDirectoryW then takes it.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (!::DeleteFileW(it->c_str()))
                ::RemoveDirectoryW(it->c_str());
        ::RemoveDirectoryW(path_.c_str());
    }
    const std::wstring& Path() const { return path_; }
    std::wstring Folder(const std::wstring& name) {
        ::CreateDirectoryW((path_ + name).c_str(), nullptr);
        return made_.emplace_back(path_ + name);
    }
    // An empty file: no program the system can start.
    std::wstring File(const std::wstring& name) {
        // The unnamed handle closes at the end of this statement, so nothing holds the file when a
        // test uses it.
        win32::FileHandle(::CreateFileW((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, 0, nullptr));
        return made_.emplace_back(path_ + name);
    }
    // The target's folder must exist first: my tools\mark.exe needs an earlier call of Folder. The
    // copy's own result is not reported, so the caller checks for the file.
    std::wstring Copy(const std::wstring& from, const std::wstring& name) {
        ::CopyFileW(from.c_str(), (path_ + name).c_str(), FALSE);
        return made_.emplace_back(path_ + name);
    }

private:
    std::wstring path_;
    std::vector<std::wstring> made_;
};

std::wstring HelperFolder() {
    wchar_t self[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    const std::wstring path = self;
    // The + 1 keeps the backslash: C:\t\tests.exe gives C:\t\, ready for a file name to be
    // appended.
    return path.substr(0, path.rfind(L'\\') + 1);
}

// Left to itself, CreateProcessW takes the text up to the first blank and tries it with
// ".exe": "...\my tools\mark.exe 1" would start "...\my.exe".
TEST(Win32Desktop, AnAfterCommandWithABlankInItsPathStartsThatProgram) {
    ScratchFolder scratch(L"varonel-command-");
    const std::wstring shorter = scratch.File(L"my.exe");
    scratch.Folder(L"my tools");
    const std::wstring program = scratch.Copy(HelperFolder() + L"idle.exe", L"my tools\\mark.exe");
    ASSERT_NE(::GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES);
    const std::wstring folder = scratch.Path();

    // Four ways to write the same program: bare, quoted with an argument, unquoted with an
    // argument, and without its extension. Each has to lead to mark.exe although my.exe lies
    // beside its folder.
    for (const std::wstring& text :
         {folder + L"my tools\\mark.exe", L"\"" + folder + L"my tools\\mark.exe\" 1",
          folder + L"my tools\\mark.exe 1", folder + L"my tools\\mark"}) {
        const auto command = win32::ResolveCommand(text);
        ASSERT_TRUE(command) << ::testing::PrintToString(text);
        // File names ignore case on Windows, so the found path may differ from the copied one in
        // case alone.
        EXPECT_EQ(::CompareStringOrdinal(command->Program.c_str(), -1, program.c_str(), -1, TRUE),
                  CSTR_EQUAL)
            << ::testing::PrintToString(command->Program);
    }
    EXPECT_FALSE(win32::ResolveCommand(folder + L"my tools\\gone.exe 1"))
        << "my.exe is no part of it";
    EXPECT_TRUE(win32::ResolveCommand(L"cmd /c exit")) << "found where programs are searched";

    // Declared before the desktop that is built on it, and therefore destroyed after it.
    win32::ComApartment com;
    win32::Win32Desktop desktop(com);
    EXPECT_TRUE(desktop.StartCommand(folder + L"my tools\\mark.exe 1"));
    EXPECT_FALSE(desktop.StartCommand(folder + L"my tools\\gone.exe 1"));
    // The path names a file that exists, so this covers a start the system refuses, whereas
    // gone.exe covers a program that is not found.
    EXPECT_FALSE(desktop.StartCommand(shorter)) << "an empty file is no program";
    ::Sleep(1500); // the started copy lets go of its file before the folder goes
}

TEST(Win32Files, OnlyADriveThatIsThereIsReachable) {
    win32::Win32Files files;
    EXPECT_TRUE(files.IsReachableRoot(L"C:\\"));
    EXPECT_TRUE(files.IsReachableRoot(L"c:\\"));
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'D'; letter <= L'Y'; ++letter) {
        // Only letters whose bit is clear are tested, D being bit 3. A letter in use may be a
        // drive with no disk in it, so nothing is claimed about those.
        if (!(drives & (1u << (letter - L'A')))) {
            EXPECT_FALSE(files.IsReachableRoot(std::wstring(1, letter) + L":\\"))
                << static_cast<char>(letter);
        }
    }
}

// Run by tests/blackbox/readonly_volume.sh: VARONEL_READONLY_FILE names a file on a read-only
// mount. Wine's DeleteFileW reports success there, and the file stays.
TEST(Win32ReadOnlyVolume, ADeletionThatLeavesTheFileIsNoDeletion) {
    const char* given = std::getenv("VARONEL_READONLY_FILE");
    if (!given)
        GTEST_SKIP() << "needs a file on a read-only volume";
    const std::wstring path = ansi::Decode(given);
    win32::Win32Files files;
    // Shows the file is there beforehand; otherwise a failed deletion could simply mean a wrong
    // path.
    ASSERT_TRUE(files.IsNormalFile(path));
    EXPECT_FALSE(files.Delete(path));
    EXPECT_TRUE(files.IsNormalFile(path)) << "still there";
}

} // namespace
} // namespace varonel::testing
