#pragma once
// File-system services the program needs: looking paths up, listing the list files of a
// folder, and reading and writing text files (platform/TextFile.h: ANSI, or UTF-8 with its mark
// when the code page cannot hold a line).

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varonel {

enum class ReadStatus {
    Read,       // the whole file was read (or the reader stopped on purpose)
    NotFound,   // no such normal file
    Unreadable, // it exists but could not be opened or read (locked, access refused)
};

enum class WriteStatus {
    Written,
    // A line is no text (a lone surrogate) and has no form in a text file. Nothing was written:
    // storing a "?" in its place would silently change the path.
    Unrepresentable,
    Failed, // the file system refused (read-only, locked, disk full); the old file is untouched
};

struct WriteResult {
    WriteStatus Status = WriteStatus::Written;
    std::size_t Line = 0; // with Unrepresentable: the index of the first line that failed

    bool Ok() const { return Status == WriteStatus::Written; }
};

// Called once per line, without its line end; returning false stops the reading.
using LineVisitor = std::function<bool(std::wstring_view line)>;

// Work handed to Files::Beside. Wait returns once it has run, passing on what it threw; the
// work has run, or never will, once this is destroyed.
class BesideWork {
public:
    virtual ~BesideWork() = default;
    virtual void Wait() = 0;
};

class Files {
public:
    virtual ~Files() = default;

    // True when the path, taken literally, names an existing file that is neither a folder nor
    // hidden nor a system file. "*" and "?" never match anything. A relative path is looked up
    // from the current folder.
    virtual bool IsNormalFile(const std::wstring& path) = 0;
    // IsNormalFile for each of many paths, one answer each, in their order: a platform may
    // look them up side by side.
    virtual std::vector<bool> AreNormalFiles(std::span<const std::wstring_view> paths) {
        std::vector<bool> normal;
        normal.reserve(paths.size());
        for (const std::wstring_view path : paths)
            normal.push_back(IsNormalFile(std::wstring(path)));
        return normal;
    }

    // Runs `work`, which reads files through this and the picture service and touches nothing
    // its caller uses meanwhile, where the caller need not wait for it: on a platform that can,
    // on a thread of its own from now on; else (as here) when its Wait is first called.
    virtual std::unique_ptr<BesideWork> Beside(std::function<void()> work) {
        class WhenWaited final : public BesideWork {
        public:
            explicit WhenWaited(std::function<void()> work) : work_(std::move(work)) {}
            void Wait() override {
                if (auto work = std::exchange(work_, nullptr))
                    work();
            }

        private:
            std::function<void()> work_;
        };
        return std::make_unique<WhenWaited>(std::move(work));
    }

    // Names (without folder) of the normal files in `folder` whose extension is `extension`
    // regardless of case, in the order the folder listing yields them. `folder` ends in a
    // backslash; `extension` includes its dot, e.g. L".lst".
    virtual std::vector<std::wstring> ListNormalFiles(const std::wstring& folder,
                                                      std::wstring_view extension) = 0;

    // Reads a text file as a stream and hands it over line by line. A line ends at CR LF or at
    // a lone CR; a lone LF is an ordinary character; a last line without line end counts. A line
    // longer than text::LongestLine, or malformed in the UTF-8 form, is not handed over.
    virtual ReadStatus ReadLines(const std::wstring& path, const LineVisitor& visit) = 0;

    // Replaces the file's whole content by `lines`, each followed by CR LF (no lines: zero
    // bytes), in ANSI when the code page holds every line, else in UTF-8 after its mark. The new
    // content is written beside the file and moved over it only once complete, so the old content
    // survives any failure.
    virtual WriteResult ReplaceLines(const std::wstring& path,
                                     const std::vector<std::wstring>& lines) = 0;

    // True when the file is gone afterwards: a system that reports the deletion done while
    // the file stays (a read-only volume under some systems) is not believed.
    virtual bool Delete(const std::wstring& path) = 0;

    // Whether the drive or share `root` (C:\ or \\server\share\ with its last backslash) can be
    // reached at all: false for a drive letter without a disk behind it and for a share
    // that is not connected.
    virtual bool IsReachableRoot(const std::wstring& root) = 0;

    // Whether a text file can hold `text` exactly as it is (in either form).
    virtual bool IsRepresentable(std::wstring_view text) = 0;
};

} // namespace varonel
