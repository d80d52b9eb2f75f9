// The whole-file writes of the real platform when they fail part of the way: the old file stays
// byte for byte, the failure is reported and nothing is left beside it.
#include "platform/win32/Win32Files.h"

#include "platform/win32/Handles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace varonel::testing {
namespace {

// Runs the whole-file replacements against a real file and judges each by three things: the
// returned flag, the bytes then in list.lst, and the names left in its folder. SetUp makes a
// folder named by the process id and puts Old into list.lst, so a test starts from a known file.
// The tests pass a writer that feeds a sink, whole or in part, and Contents and Names read the
// result back from disk. TearDown empties the folder before removing it.
class Win32FileWrites : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
        folder_ =
            std::wstring(temp) + L"varonel-writes-" + std::to_wstring(::GetCurrentProcessId());
        // Creation fails when the folder already exists, so a test cannot begin among files it did
        // not make.
        ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
        path_ = folder_ + L"\\list.lst";
        WriteRaw(Old);
    }
    void TearDown() override {
        // Names returns a finished list, so the search is over before the first deletion changes
        // the folder.
        for (const auto& name : Names())
            ::DeleteFileW((folder_ + L"\\" + name).c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }

    void WriteRaw(const std::string& bytes) {
        // Opened with no sharing: the handle must be closed, at the end of this function, before a
        // test can replace or read the file.
        win32::FileHandle file(::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD wrote = 0;
        ASSERT_TRUE(::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote,
                                nullptr));
    }
    std::string Contents() const {
        win32::FileHandle file(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        std::string bytes(4096, '\0');
        DWORD got = 0;
        if (!file || !::ReadFile(file.Get(), bytes.data(), 4096, &got, nullptr))
            return "(unreadable)";
        bytes.resize(got);
        return bytes;
    }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        win32::FindHandle search(::FindFirstFileW((folder_ + L"\\*").c_str(), &found));
        if (!search)
            return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (::FindNextFileW(search.Get(), &found));
        return names;
    }

    // 12 bytes against the 35 of New, so a partly written or mixed file matches neither.
    static inline const std::string Old = "C:\\old.bmp\r\n";
    static inline const std::string New = "C:\\new-picture.jpg\r\nC:\\second.jpg\r\n";
    std::wstring folder_;
    std::wstring path_;
};

const auto* AsBytes(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST_F(Win32FileWrites, AWriterThatFailsAfterSomeBytesLeavesTheOldFile) {
    const bool replaced = win32::ReplaceWholeFile(path_, [](const win32::ByteSink& sink) {
        // The sink runs first, as the left side of &&, and takes "C:\new-pic"; the result is then
        // false whatever it returned.
        return sink(AsBytes(New), 10) && false; // some bytes reach the disk, then the maker fails
    });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Contents(), Old);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"list.lst"});
}

TEST_F(Win32FileWrites, APlacedWriterThatFailsAfterSomePiecesLeavesTheOldFile) {
    const bool replaced = win32::ReplaceWholeFileAt(path_, [](const win32::PlacedByteSink& sink) {
        // The later piece goes first: bytes 20 to 29, then 0 to 9, which leaves gaps at 10 to 19
        // and 30 to 34.
        return sink(20, AsBytes(New) + 20, 10) && sink(0, AsBytes(New), 10) && false;
    });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Contents(), Old);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"list.lst"});
}

// Another program holds the file open without letting it be replaced: the finished new file
// cannot be moved over it.
TEST_F(Win32FileWrites, ANewFileThatCannotBeMovedIntoPlaceIsRemoved) {
    win32::FileHandle holder(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    // This writer passes on the sink's own result and does not fail by design, unlike the two
    // above.
    const bool replaced = win32::ReplaceWholeFile(
        path_, [](const win32::ByteSink& sink) { return sink(AsBytes(New), New.size()); });
    holder.Reset();
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Contents(), Old);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"list.lst"});
}

TEST_F(Win32FileWrites, AWholeWriteReplacesTheFile) {
    EXPECT_TRUE(win32::ReplaceWholeFile(
        path_, [](const win32::ByteSink& sink) { return sink(AsBytes(New), New.size()); }));
    EXPECT_EQ(Contents(), New);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"list.lst"});
}

} // namespace
} // namespace varonel::testing
