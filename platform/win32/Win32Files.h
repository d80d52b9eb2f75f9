#pragma once
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace varonel::win32 {

// Receives a new file's bytes piece by piece; false stops the writing.
using ByteSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;
// Hands every byte of the new file to the sink; false when the file cannot be made whole.
using FileWriter = std::function<bool(const ByteSink& sink)>;

// Gives the file at `path` the bytes that `write` makes. They go to a new file beside it, which
// is flushed to the disk and only then moved over the old one: a write that fails half-way
// leaves the old file as it was and nothing beside it. A read-only file is refused. Whatever
// stands where the new file would go (a folder, a locked file) makes it go under another name.
bool ReplaceWholeFile(const std::wstring& path, const FileWriter& write);

// The same for a file that some other writer makes whole under the temporary name it is given
// (the shell link object saves itself only to a named file). That name already holds an empty
// file of this write's own, for the writer to replace.
bool ReplaceFileBeside(const std::wstring& path,
                       const std::function<bool(const std::wstring& temporary)>& make);

// The same with the new file made in `temporaryFolder` (ending in a backslash) instead, for a
// folder where a file must never stand under a passing name: the shell opens every file of the
// Startup folder at logon. From a folder on another volume the move copies.
bool ReplaceFileFrom(const std::wstring& path, const std::wstring& temporaryFolder,
                     const std::function<bool(const std::wstring& temporary)>& make);

// Receives pieces of a new file at their offsets, in any order; false stops the writing.
using PlacedByteSink =
    std::function<bool(std::uint64_t offset, const std::uint8_t* data, std::size_t size)>;
using PlacedFileWriter = std::function<bool(const PlacedByteSink& sink)>;

// ReplaceWholeFile for a file whose pieces are written where they belong, in whatever order
// they are made. The writer must give every byte of the file.
bool ReplaceWholeFileAt(const std::wstring& path, const PlacedFileWriter& write);

class Win32Files final : public Files {
public:
    bool IsNormalFile(const std::wstring& path) override;
    std::vector<bool> AreNormalFiles(std::span<const std::wstring_view> paths) override;
    std::unique_ptr<BesideWork> Beside(std::function<void()> work) override;
    std::vector<std::wstring> ListNormalFiles(const std::wstring& folder,
                                              std::wstring_view extension) override;
    ReadStatus ReadLines(const std::wstring& path, const LineVisitor& visit) override;
    WriteResult ReplaceLines(const std::wstring& path,
                             const std::vector<std::wstring>& lines) override;
    bool Delete(const std::wstring& path) override;
    bool IsRepresentable(std::wstring_view text) override;
    bool IsReachableRoot(const std::wstring& root) override;
};

} // namespace varonel::win32
