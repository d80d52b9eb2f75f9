// The after-command taken apart into the program and its command line, over a set of files.
#include "base/CommandLine.h"

#include <gtest/gtest.h>
#include <set>

namespace varonel::testing {
namespace {

// Files as they are on the disk; a program is searched for as the system does: the name as
// given, or with ".exe", and a name without a folder in C:\Windows.
struct Disk {
    std::set<std::wstring> files;

    std::optional<CommandToStart> Run(std::wstring_view text) const {
        const auto isFile = [this](const std::wstring& path) { return files.contains(path); };
        const auto search = [this](const std::wstring& name) -> std::optional<std::wstring> {
            const bool bare = name.find(L'\\') == std::wstring::npos;
            for (const std::wstring& candidate : {name, name + L".exe"}) {
                const std::wstring path = bare ? L"C:\\Windows\\" + candidate : candidate;
                if (files.contains(path))
                    return path;
            }
            return std::nullopt;
        };
        return CommandToRun(text, isFile, search);
    }
};

TEST(AfterCommand, APathWithABlankStartsThatFileAndNeverAShorterPartOfIt) {
    Disk disk{{L"C:\\my.exe", L"C:\\my tools\\mark.exe", L"C:\\Windows\\notepad.exe",
               L"C:\\tools\\mark.exe", L"C:\\pics\\a b.bmp"}};
    const struct {
        const wchar_t* text;
        const wchar_t* program; // nullptr: nothing is started
        const wchar_t* line;
    } cases[] = {
        {L"C:\\my tools\\mark.exe", L"C:\\my tools\\mark.exe", L"\"C:\\my tools\\mark.exe\""},
        {L"\"C:\\my tools\\mark.exe\"", L"C:\\my tools\\mark.exe", L"\"C:\\my tools\\mark.exe\""},
        {L"  C:\\my tools\\mark.exe ", L"C:\\my tools\\mark.exe", L"\"C:\\my tools\\mark.exe\""},
        {L"\"C:\\my tools\\mark.exe\" /x \"a b\"", L"C:\\my tools\\mark.exe",
         L"\"C:\\my tools\\mark.exe\" /x \"a b\""},
        {L"C:\\my tools\\mark.exe /x", L"C:\\my tools\\mark.exe", L"\"C:\\my tools\\mark.exe\" /x"},
        {L"C:\\my tools\\mark", L"C:\\my tools\\mark.exe", L"\"C:\\my tools\\mark.exe\""},
        // The path that goes on past the blank names no file: C:\my.exe is not it.
        {L"C:\\my tools\\gone.exe", nullptr, nullptr},
        {L"C:\\my tools\\gone.exe /x", nullptr, nullptr},
        {L"C:\\my", L"C:\\my.exe", L"\"C:\\my.exe\""},
        {L"C:\\tools\\mark.exe C:\\pics\\a b.bmp", L"C:\\tools\\mark.exe",
         L"\"C:\\tools\\mark.exe\" C:\\pics\\a b.bmp"},
        // A program named without ".exe" and given arguments, as the system starts it.
        {L"C:\\tools\\mark /x", L"C:\\tools\\mark.exe", L"\"C:\\tools\\mark.exe\" /x"},
        {L"C:\\tools\\mark C:\\pics\\a b.bmp", L"C:\\tools\\mark.exe",
         L"\"C:\\tools\\mark.exe\" C:\\pics\\a b.bmp"},
        {L"notepad x.txt", L"C:\\Windows\\notepad.exe", L"\"C:\\Windows\\notepad.exe\" x.txt"},
        {L"notepad.exe", L"C:\\Windows\\notepad.exe", L"\"C:\\Windows\\notepad.exe\""},
        {L"\"notepad\"   x.txt", L"C:\\Windows\\notepad.exe",
         L"\"C:\\Windows\\notepad.exe\" x.txt"},
        {L"missing.exe", nullptr, nullptr},
        {L"\"\" x", nullptr, nullptr},
        {L"   ", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto started = disk.Run(c.text);
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.text)));
        if (!c.program) {
            EXPECT_FALSE(started) << ::testing::PrintToString(started ? started->Program : L"");
            continue;
        }
        ASSERT_TRUE(started);
        EXPECT_EQ(started->Program, c.program);
        EXPECT_EQ(started->CommandLine, c.line);
    }
}

} // namespace
} // namespace varonel::testing
