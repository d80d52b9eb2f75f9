#include "platform/win32/Win32Files.h"

#include "platform/Ansi.h"
#include "platform/TextFile.h"
#include "platform/win32/Handles.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <winioctl.h>

namespace varonel::win32 {
namespace {

// How much of a text file is read at a time.
constexpr std::size_t ReadPieceBytes = 64 * 1024;

constexpr DWORD NotNormal =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool EndsWithIgnoringCase(const std::wstring& name, std::wstring_view suffix) {
    if (name.size() < suffix.size())
        return false;
    return ::CompareStringOrdinal(name.c_str() + (name.size() - suffix.size()),
                                  static_cast<int>(suffix.size()), suffix.data(),
                                  static_cast<int>(suffix.size()), TRUE) == CSTR_EQUAL;
}

bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::WriteFile(file, data, chunk, &wrote, nullptr) || wrote == 0)
            return false;
        data += wrote;
        size -= wrote;
    }
    return true;
}

// Writes at `offset` whatever the file position is: the handle is synchronous, so the write is
// done when the call returns.
bool WriteAllAt(HANDLE file, std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::WriteFile(file, data, chunk, &wrote, &at) || wrote == 0)
            return false;
        data += wrote;
        offset += wrote;
        size -= wrote;
    }
    return true;
}

FileHandle CreateNewFile(const std::wstring& path) {
    return FileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteNewFile(const std::wstring& path, const FileWriter& write) {
    FileHandle file = CreateNewFile(path);
    if (!file)
        return false;
    if (!write([&file](const std::uint8_t* data, std::size_t size) {
            return WriteAll(file.Get(), data, size);
        }))
        return false;
    return ::FlushFileBuffers(file.Get()) != FALSE;
}

bool WriteNewFileAt(const std::wstring& path, const PlacedFileWriter& write) {
    FileHandle file = CreateNewFile(path);
    if (!file)
        return false;
    // Pieces may come from the end of the file first. A file system that keeps a valid length
    // (NTFS) would fill everything before such a piece with zeros first, writing the file
    // twice; a sparse file is not filled. Where files cannot be sparse nothing changes.
    DWORD returned = 0;
    ::DeviceIoControl(file.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    if (!write([&file](std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
            return WriteAllAt(file.Get(), offset, data, size);
        }))
        return false;
    return ::FlushFileBuffers(file.Get()) != FALSE;
}

// DeleteFileW has been seen to report success on a read-only volume while the file stayed
// (Wine on a read-only mount): only a lookup that no longer finds it counts.
bool IsGone(const std::wstring& path) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// How many names of its own a write tries once the usual temporary name is in the way.
constexpr int OwnTemporaryNames = 8;

// Makes an empty file named after `base` for the new content and sets `temporary` to its name;
// false when none could be made. The usual name comes first, so a file left there by a write that
// was cut off is taken over. Anything else in the way (a folder of that name, a file another
// program holds open) is passed by for a name of this process's own that it has not used
// before: no object left behind can block every save.
bool CreateTemporary(const std::wstring& base, std::wstring& temporary) {
    static std::atomic<unsigned> used{0};
    temporary = base + L".~new";
    FileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    for (int i = 0; !file && i < OwnTemporaryNames; ++i) {
        temporary = base + L".~new" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                    std::to_wstring(used++);
        file.Reset(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return static_cast<bool>(file);
}

} // namespace

bool ReplaceFileBeside(const std::wstring& path,
                       const std::function<bool(const std::wstring& temporary)>& make) {
    return ReplaceFileFrom(path, {}, make);
}

bool ReplaceFileFrom(const std::wstring& path, const std::wstring& temporaryFolder,
                     const std::function<bool(const std::wstring& temporary)>& make) {
    // Windows refuses to replace a read-only file (Wine does not), and so does this program, on
    // every system.
    const DWORD old = ::GetFileAttributesW(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES &&
        (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    const std::wstring base =
        temporaryFolder.empty() ? path : temporaryFolder + path.substr(path.rfind(L'\\') + 1);
    std::wstring temporary;
    if (!CreateTemporary(base, temporary))
        return false;
    // From another folder the move may have to copy: another volume is allowed for.
    const DWORD how = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH |
                      (temporaryFolder.empty() ? 0 : MOVEFILE_COPY_ALLOWED);
    if (!make(temporary) || !::MoveFileExW(temporary.c_str(), path.c_str(), how)) {
        // Whether it went or not, the write has failed and its caller tells the user so; one
        // that stays, under a name no reader takes, is taken over by the next write.
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

bool ReplaceWholeFile(const std::wstring& path, const FileWriter& write) {
    return ReplaceFileBeside(
        path, [&write](const std::wstring& temporary) { return WriteNewFile(temporary, write); });
}

bool ReplaceWholeFileAt(const std::wstring& path, const PlacedFileWriter& write) {
    return ReplaceFileBeside(
        path, [&write](const std::wstring& temporary) { return WriteNewFileAt(temporary, write); });
}

bool Win32Files::IsNormalFile(const std::wstring& path) {
    // Taken literally: a wildcard would make the system look for a pattern, not this name.
    if (path.empty() || path.find_first_of(L"*?") != std::wstring::npos)
        return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & NotNormal) == 0;
}

namespace {

// Paths that one thread looks up at least, so that starting it is worth it, and the most threads.
constexpr std::size_t PathsPerThread = 256;
constexpr std::size_t MostThreads = 4;
// Work handed to Beside runs while the window's thread makes a window: under Wine each look-up
// thread beyond the second slowed that making by more than it saved (5000 look-ups, measured
// round by round), so there they are shared among two.
constexpr std::size_t MostThreadsBeside = 2;
thread_local bool runsBeside = false;

} // namespace

// Each look-up waits on the file system (under Wine mostly on converting the path), and none
// depends on another: a long list's are shared among a few threads, each answering its own
// part, all of them done when this returns.
std::vector<bool> Win32Files::AreNormalFiles(std::span<const std::wstring_view> paths) {
    std::vector<char> normal(paths.size(), 0);
    const auto lookUp = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            normal[i] = IsNormalFile(std::wstring(paths[i])) ? 1 : 0;
    };
    const std::size_t threads = std::clamp<std::size_t>(
        std::min<std::size_t>(paths.size() / PathsPerThread, std::thread::hardware_concurrency()),
        1, runsBeside ? MostThreadsBeside : MostThreads);
    const std::size_t share = (paths.size() + threads - 1) / threads;
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(lookUp, t * share, std::min(paths.size(), (t + 1) * share));
            } catch (const std::system_error&) { // no thread to be had: the rest done here
                lookUp(t * share, paths.size());
                break;
            }
        }
        lookUp(0, std::min(paths.size(), share));
    }
    return {normal.begin(), normal.end()};
}

namespace {

// On a thread of its own; where none can be had, when waited for.
class ThreadWork final : public BesideWork {
public:
    explicit ThreadWork(std::function<void()> work) {
        try {
            done_ = std::async(std::launch::async, [work] {
                runsBeside = true;
                work();
            });
        } catch (const std::system_error&) {
            work_ = std::move(work);
        }
    }
    ~ThreadWork() override {
        if (done_.valid())
            done_.wait();
    }
    void Wait() override {
        if (done_.valid())
            done_.get();
        else if (auto work = std::exchange(work_, nullptr))
            work();
    }

private:
    std::future<void> done_;
    std::function<void()> work_;
};

} // namespace

std::unique_ptr<BesideWork> Win32Files::Beside(std::function<void()> work) {
    return std::make_unique<ThreadWork>(std::move(work));
}

std::vector<std::wstring> Win32Files::ListNormalFiles(const std::wstring& folder,
                                                      std::wstring_view extension) {
    std::vector<std::wstring> names;
    const std::wstring pattern = folder + L"*" + std::wstring(extension);
    WIN32_FIND_DATAW found{};
    FindHandle search(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0));
    if (!search)
        return names;
    do {
        // The pattern also matches through short 8.3 names ("x.lstx" as "X~1.LST"); only the
        // real extension counts.
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & NotNormal) == 0 && EndsWithIgnoringCase(name, extension))
            names.push_back(name);
    } while (::FindNextFileW(search.Get(), &found));
    return names;
}

ReadStatus Win32Files::ReadLines(const std::wstring& path, const LineVisitor& visit) {
    // Others may still replace or delete the list while it is read.
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? ReadStatus::NotFound
                   : ReadStatus::Unreadable;
    }
    // Read as a stream: a list holding one enormous line costs a piece and a line, not the file.
    text::LineReader reader(visit);
    std::string piece(ReadPieceBytes, '\0');
    while (true) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr))
            return ReadStatus::Unreadable;
        if (got == 0)
            break;
        if (!reader.Feed(std::string_view(piece.data(), got)))
            return ReadStatus::Read;
    }
    reader.Finish();
    return ReadStatus::Read;
}

WriteResult Win32Files::ReplaceLines(const std::wstring& path,
                                     const std::vector<std::wstring>& lines) {
    std::string bytes;
    if (const auto encoded = text::EncodeLines(lines, bytes); !encoded.Ok())
        return encoded;
    const bool replaced = ReplaceWholeFile(path, [&bytes](const ByteSink& sink) {
        return sink(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    });
    if (!replaced)
        return {WriteStatus::Failed, 0};
    return {};
}

bool Win32Files::Delete(const std::wstring& path) {
    return ::DeleteFileW(path.c_str()) && IsGone(path);
}

bool Win32Files::IsReachableRoot(const std::wstring& root) {
    // A drive whose medium is out would otherwise ask the user to insert it.
    DWORD before = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &before);
    const bool reachable = ::GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES;
    ::SetThreadErrorMode(before, nullptr);
    return reachable;
}

bool Win32Files::IsRepresentable(std::wstring_view line) {
    return text::IsStorable(line);
}

} // namespace varonel::win32
