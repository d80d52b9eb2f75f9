#include "platform/memory/MemoryFiles.h"

#include "platform/Ansi.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cwctype>

namespace varonel {
namespace {

bool IsAbsolute(const std::wstring& path) {
    return (path.size() >= 2 && path[1] == L':') || (!path.empty() && path[0] == L'\\');
}

bool HasWildcard(const std::wstring& path) {
    return path.find_first_of(L"*?") != std::wstring::npos;
}

std::wstring Upper(std::wstring text) {
    for (auto& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

} // namespace

std::wstring MemoryFiles::Absolute(const std::wstring& path) const {
    if (IsAbsolute(path))
        return path;
    std::wstring folder = current_;
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder + path;
}

std::wstring MemoryFiles::Key(const std::wstring& path) const {
    return Upper(Absolute(path));
}

const MemoryFiles::Node* MemoryFiles::Find(const std::wstring& path) const {
    if (path.empty() || HasWildcard(path))
        return nullptr;
    const std::wstring key = Key(path);
    for (const auto& root : unreachableRoots_)
        if (key.starts_with(root))
            return nullptr;
    const auto it = nodes_.find(key);
    return it == nodes_.end() ? nullptr : &it->second;
}

void MemoryFiles::Put(const std::wstring& path, std::string bytes,
                      MemoryFileAttributes attributes) {
    auto& node = nodes_[Key(path)];
    if (node.Path.empty()) {
        node.Path = Absolute(path);
        node.Order = nextOrder_++;
    }
    node.Bytes = std::move(bytes);
    node.Folder = false;
    node.Attributes = attributes;
}

void MemoryFiles::PutFolder(const std::wstring& path) {
    auto& node = nodes_[Key(path)];
    node.Path = Absolute(path);
    node.Order = nextOrder_++;
    node.Folder = true;
}

void MemoryFiles::SetAttributes(const std::wstring& path, MemoryFileAttributes attributes) {
    if (const auto it = nodes_.find(Key(path)); it != nodes_.end())
        it->second.Attributes = attributes;
}

std::optional<std::string> MemoryFiles::Get(const std::wstring& path) const {
    const Node* node = Find(path);
    if (!node || node->Folder)
        return std::nullopt;
    return node->Bytes;
}

std::optional<std::string> MemoryFiles::ReadBytes(const std::wstring& path) const {
    if (WhileReading)
        WhileReading(path);
    if (failing_.contains(Key(path)) || unreadable_.contains(Key(path)))
        return std::nullopt;
    return Get(path);
}

bool MemoryFiles::IsNormalFile(const std::wstring& path) {
    const Node* node = Find(path);
    return node && !node->Folder && !node->Attributes.Hidden && !node->Attributes.System;
}

std::vector<std::wstring> MemoryFiles::ListNormalFiles(const std::wstring& folder,
                                                       std::wstring_view extension) {
    const std::wstring prefix = Key(folder);
    const std::wstring suffix = Upper(std::wstring(extension));
    std::vector<const Node*> found;
    for (const auto& [key, node] : nodes_) {
        if (key.size() <= prefix.size() + suffix.size() || key.compare(0, prefix.size(), prefix))
            continue;
        const std::wstring rest = key.substr(prefix.size());
        if (rest.find(L'\\') != std::wstring::npos || !rest.ends_with(suffix))
            continue;
        if (!node.Folder && !node.Attributes.Hidden && !node.Attributes.System)
            found.push_back(&node);
    }
    std::sort(found.begin(), found.end(),
              [](const Node* a, const Node* b) { return a->Order < b->Order; });
    std::vector<std::wstring> names;
    for (const Node* node : found)
        names.push_back(node->Path.substr(node->Path.rfind(L'\\') + 1));
    return names;
}

ReadStatus MemoryFiles::ReadLines(const std::wstring& path, const LineVisitor& visit) {
    ++LinesRead;
    const Node* node = Find(path);
    if (!node || node->Folder)
        return ReadStatus::NotFound;
    if (failing_.contains(Key(path)) || unreadable_.contains(Key(path)))
        return ReadStatus::Unreadable;
    text::VisitLines(node->Bytes, visit);
    return ReadStatus::Read;
}

bool MemoryFiles::Writable(const std::wstring& path) const {
    if (path.empty() || HasWildcard(path) || failing_.contains(Key(path)))
        return false;
    for (const auto& root : unreachableRoots_)
        if (Key(path).starts_with(root))
            return false;
    const Node* node = Find(path);
    return !node || (!node->Folder && !node->Attributes.ReadOnly);
}

bool MemoryFiles::WriteBytes(const std::wstring& path, std::string bytes) {
    if (!Writable(path))
        return false;
    const Node* old = Find(path);
    Put(path, std::move(bytes), old ? old->Attributes : MemoryFileAttributes{});
    return true;
}

WriteResult MemoryFiles::ReplaceLines(const std::wstring& path,
                                      const std::vector<std::wstring>& lines) {
    std::string bytes;
    if (const auto encoded = text::EncodeLines(lines, bytes); !encoded.Ok())
        return encoded;
    if (!WriteBytes(path, std::move(bytes)))
        return {WriteStatus::Failed, 0};
    return {};
}

bool MemoryFiles::Delete(const std::wstring& path) {
    const Node* node = Find(path);
    if (!node || node->Folder || node->Attributes.ReadOnly || failing_.contains(Key(path)))
        return false;
    nodes_.erase(Key(path));
    return true;
}

void MemoryFiles::SetRootReachable(const std::wstring& root, bool reachable) {
    if (reachable)
        unreachableRoots_.erase(Upper(root));
    else
        unreachableRoots_.insert(Upper(root));
}

bool MemoryFiles::IsReachableRoot(const std::wstring& root) {
    ++RootQuestions;
    return !unreachableRoots_.contains(Upper(root));
}

bool MemoryFiles::IsRepresentable(std::wstring_view line) {
    return text::IsStorable(line);
}

std::unique_ptr<BesideWork> MemoryFiles::Beside(std::function<void()> work) {
    if (BesideAtOnce)
        work();
    return Files::Beside(BesideAtOnce ? std::function<void()>() : std::move(work));
}

} // namespace varonel
