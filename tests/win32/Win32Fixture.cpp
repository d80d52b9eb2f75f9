// A fresh folder under the system's temporary folder for each test, removed afterwards.
#include "contract/PlatformFixture.h"
#include "platform/win32/Win32Platform.h"

#include <atomic>
#include <string>
#include <vector>
#include <windows.h>

namespace varonel::testing {
namespace {

// Gives the shared platform tests real files to work on: each fixture owns one folder, and the
// names a test passes are joined to its path. Folder paths here end in a backslash, which
// RemoveTree relies on when it appends names. RemoveTree resets attributes before deleting,
// because a read-only file cannot be deleted, and empties subfolders first, because only an empty
// folder can be removed. The constructor notes the process's current folder, and the destructor
// restores it before the tree goes.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these two would recurse into the same folder and its parent. The continue
            // still reaches FindNextFileW in the loop's condition.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + L"\\");
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

class Win32Fixture final : public PlatformFixture {
public:
    Win32Fixture() {
        // Shared by all fixtures of the process: the process id separates runs, the counter
        // separates fixtures, as in varonel-test-1234-0 and varonel-test-1234-1.
        static std::atomic<int> counter{0};
        wchar_t temp[MAX_PATH + 1];
        ::GetTempPathW(MAX_PATH + 1, temp);
        folder_ = std::wstring(temp) + L"varonel-test-" + std::to_wstring(::GetCurrentProcessId()) +
                  L"-" + std::to_wstring(counter++) + L"\\";
        // A run that ended early may have left a folder under the same process id; clearing it
        // makes EntryCount start from zero.
        RemoveTree(folder_);
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        wchar_t current[MAX_PATH + 1];
        ::GetCurrentDirectoryW(MAX_PATH + 1, current);
        previousCurrent_ = current;
    }
    ~Win32Fixture() override {
        // The order matters: a file held by a lock cannot be deleted, and a folder that is the
        // process's current one cannot be removed.
        locks_.clear();
        ::SetCurrentDirectoryW(previousCurrent_.c_str());
        RemoveTree(folder_);
    }

    Platform Services() override { return os_.Services(); }
    std::wstring Folder() override { return folder_; }

    void PutBytes(const std::wstring& name, const std::string& bytes) override {
        // CREATE_ALWAYS is refused on an existing read-only, hidden or system file, so the
        // attributes are cleared to let a test overwrite one it has marked.
        const std::wstring path = folder_ + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD wrote = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
        ::CloseHandle(file);
    }

    std::optional<std::string> GetBytes(const std::wstring& name) override {
        const HANDLE file = ::CreateFileW((folder_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        // No value means the file could not be opened; an empty file gives an empty string.
        if (file == INVALID_HANDLE_VALUE)
            return std::nullopt;
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        // A successful read of zero bytes marks the end: 5000 bytes arrive as 4096, then 904, then
        // 0.
        while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
            bytes.append(buffer, got);
        ::CloseHandle(file);
        return bytes;
    }

    void PutFolder(const std::wstring& name) override {
        ::CreateDirectoryW((folder_ + name).c_str(), nullptr);
    }
    void SetHidden(const std::wstring& name) override { Add(name, FILE_ATTRIBUTE_HIDDEN); }
    void SetSystem(const std::wstring& name) override { Add(name, FILE_ATTRIBUTE_SYSTEM); }
    void SetReadOnly(const std::wstring& name) override { Add(name, FILE_ATTRIBUTE_READONLY); }
    // There is no unlocking: the handle stays in locks_ until the fixture is destroyed.
    void Lock(const std::wstring& name) override {
        // Shares reading only, as a program that has the file open for reading does.
        locks_.emplace_back(::CreateFileW((folder_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    }
    void SetCurrentFolder(const std::wstring& folder) override {
        ::SetCurrentDirectoryW(folder.c_str());
    }

    std::wstring UnreachableDrive() override {
        // The last letter that names no drive: Wine maps Z: to the Unix root.
        const DWORD drives = ::GetLogicalDrives();
        // Tries Y down to E. Bit 0 stands for A, so Y is bit 24; with all of these in use the
        // result is empty.
        for (wchar_t letter = L'Y'; letter > L'D'; --letter)
            if (!(drives & (1u << (letter - L'A'))))
                return std::wstring(1, letter) + L":\\";
        return {};
    }
    std::size_t EntryCount() override {
        std::size_t count = 0;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((folder_ + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return 0;
        do {
            const std::wstring name = found.cFileName;
            // Adds 1 for a file or subfolder, hidden ones included, and 0 for the two dot entries.
            // What lies inside a subfolder is not counted.
            count += name != L"." && name != L"..";
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return count;
    }

private:
    void Add(const std::wstring& name, DWORD attribute) {
        const std::wstring path = folder_ + name;
        const DWORD old = ::GetFileAttributesW(path.c_str());
        ::SetFileAttributesW(path.c_str(), (old & ~DWORD{FILE_ATTRIBUTE_NORMAL}) | attribute);
    }

    win32::Win32Platform os_;
    std::vector<win32::FileHandle> locks_;
    std::wstring folder_;
    std::wstring previousCurrent_;
};

} // namespace

// The class is local to this file, so other code gets it only through this function and the base
// type.
std::unique_ptr<PlatformFixture> MakePlatformFixture() {
    return std::make_unique<Win32Fixture>();
}

} // namespace varonel::testing
