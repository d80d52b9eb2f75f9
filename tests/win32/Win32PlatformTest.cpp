// Facts of the real Win32 platform that only it can show.
#include "BuildSettings.h"
#include "platform/Ansi.h"
#include "platform/win32/Win32Process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace varonel::testing {
namespace {

TEST(Win32Ansi, SystemCodePageIs932) {
    EXPECT_EQ(::GetACP(), 932u);
}

TEST(Win32Ansi, JapaneseTextRoundTripsAndUnrepresentableIsReported) {
    const std::wstring text = L"C:\\写真\\表示ソ.bmp"; // 表 and ソ end in the byte 0x5C
    const auto bytes = ansi::Encode(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\xA6\x83\x5C.bmp");
    EXPECT_EQ(ansi::Decode(*bytes), text);
    EXPECT_FALSE(ansi::Encode(L"café"));
    EXPECT_FALSE(ansi::Encode(L"\u00A5")) << "no best-fit stand-in for the yen sign";
    EXPECT_FALSE(ansi::Encode(std::wstring(1, wchar_t(0xD800)))) << "a lone surrogate";
}

// This program's file carries Varonel.exe's resources: their version is the one the windows show.
TEST(Win32Resources, FileVersionIsTheProgramsVersion) {
    wchar_t path[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    std::vector<BYTE> info(::GetFileVersionInfoSizeW(path, nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        ::VerQueryValueW(info.data(), L"\\StringFileInfo\\041104B0\\FileVersion", &value, &length));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), build::Version);
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &value, &length));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    // "1.04" is the file version 1.4.
    const std::wstring version = build::Version;
    const std::size_t dot = version.find(L'.');
    ASSERT_NE(dot, std::wstring::npos);
    EXPECT_EQ(HIWORD(fixed.dwFileVersionMS), std::stoi(version.substr(0, dot)));
    EXPECT_EQ(LOWORD(fixed.dwFileVersionMS), std::stoi(version.substr(dot + 1)));
}

TEST(Win32Process, ArgumentsFollowTheProgramToken) {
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
    win32::Win32Process second;
    EXPECT_FALSE(second.ClaimSingleInstance());
}

TEST(Win32Process, TheClaimAnswersForTheMarkerAloneAndEndsWithItsHolder) {
    {
        win32::Win32Process first;
        ::SetLastError(ERROR_ALREADY_EXISTS); // left over from some earlier call
        ASSERT_TRUE(first.ClaimSingleInstance());
    }
    win32::Win32Process next;
    EXPECT_TRUE(next.ClaimSingleInstance()) << "the marker went with its holder";
}

} // namespace
} // namespace varonel::testing
