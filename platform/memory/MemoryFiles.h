#pragma once
// An in-memory file system with the Win32 lookup rules the program relies on: paths compared
// regardless of case, relative paths taken from a current folder, hidden and system attributes.

#include "platform/Files.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace varonel {

struct MemoryFileAttributes {
    bool Hidden = false;
    bool System = false;
    bool ReadOnly = false;
};

class MemoryFiles final : public Files {
public:
    // Tests seed and inspect the file system with these; contents are the raw bytes.
    void Put(const std::wstring& path, std::string bytes, MemoryFileAttributes attributes = {});
    void PutFolder(const std::wstring& path);
    std::optional<std::string> Get(const std::wstring& path) const;
    void SetCurrentFolder(std::wstring folder) { current_ = std::move(folder); }
    // Makes `path` behave as a file another program holds locked: writing, replacing, deleting
    // and reading it fail.
    void FailWritesTo(const std::wstring& path) { failing_.insert(Key(path)); }
    // The other program lets go of it again.
    void AllowWritesTo(const std::wstring& path) { failing_.erase(Key(path)); }
    // Makes `path` behave as a file another program holds open without letting others read
    // it: reading it fails, writing it works.
    void FailReadsOf(const std::wstring& path) { unreadable_.insert(Key(path)); }
    void SetAttributes(const std::wstring& path, MemoryFileAttributes attributes);
    // Makes a drive or share (C:\ or \\server\share\) unreachable, as a disk that is not
    // plugged in or a share that is not connected; its files are neither found nor changed.
    // Every root is reachable until then.
    void SetRootReachable(const std::wstring& root, bool reachable);
    // How often a root was asked about.
    int RootQuestions = 0;
    // How often a text file was read (ReadLines), whether it was there or not.
    int LinesRead = 0;
    // Beside's work runs at its call when set, as a thread would that is done before its caller
    // goes on; else when it is first waited for.
    bool BesideAtOnce = false;
    // Runs whenever a program reads a file's bytes (a picture being opened), before it gets
    // them: where a program could die on what it reads.
    std::function<void(const std::wstring& path)> WhileReading;
    // The path as the file system takes it: a relative one starts at the current folder.
    std::wstring FullPath(const std::wstring& path) const { return Absolute(path); }

    bool IsNormalFile(const std::wstring& path) override;
    std::vector<std::wstring> ListNormalFiles(const std::wstring& folder,
                                              std::wstring_view extension) override;
    ReadStatus ReadLines(const std::wstring& path, const LineVisitor& visit) override;
    WriteResult ReplaceLines(const std::wstring& path,
                             const std::vector<std::wstring>& lines) override;
    bool Delete(const std::wstring& path) override;
    bool IsRepresentable(std::wstring_view text) override;
    bool IsReachableRoot(const std::wstring& root) override;
    std::unique_ptr<BesideWork> Beside(std::function<void()> work) override;

    // Reads raw bytes as a program would: nothing for a missing file, a folder, or a file that
    // FailWritesTo made unreachable.
    std::optional<std::string> ReadBytes(const std::wstring& path) const;
    // Writes raw bytes as the profile functions do; false when the file system refuses.
    bool WriteBytes(const std::wstring& path, std::string bytes);

private:
    struct Node {
        std::wstring Path; // as first given, for listing
        std::string Bytes;
        bool Folder = false;
        MemoryFileAttributes Attributes;
        unsigned long Order = 0; // creation order: the order a folder listing yields
    };

    std::wstring Absolute(const std::wstring& path) const;
    std::wstring Key(const std::wstring& path) const;
    const Node* Find(const std::wstring& path) const;
    bool Writable(const std::wstring& path) const;

    std::map<std::wstring, Node> nodes_;
    std::set<std::wstring> failing_;
    std::set<std::wstring> unreadable_;
    std::set<std::wstring> unreachableRoots_;
    std::wstring current_ = L"C:\\";
    unsigned long nextOrder_ = 0;
};

} // namespace varonel
