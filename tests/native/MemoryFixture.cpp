/*
 * Backs the platform fixture with an in-memory platform, so tests set up files, attributes and
 * failures without touching a disk. Names passed in are relative: most methods put Folder() in
 * front before they reach the file store in os_, which is also the platform handed out through
 * Services(), so code under test sees what a test puts there.
 */
#include "contract/PlatformFixture.h"
#include "platform/memory/MemoryPlatform.h"

namespace varonel::testing {
namespace {

class MemoryFixture final : public PlatformFixture {
public:
    Platform Services() override { return os_.Services(); }
    std::wstring Folder() override { return L"C:\\Fixture\\"; }
    void PutBytes(const std::wstring& name, const std::string& bytes) override {
        os_.files.Put(Folder() + name, bytes);
    }
    std::optional<std::string> GetBytes(const std::wstring& name) override {
        return os_.files.Get(Folder() + name);
    }
    void PutFolder(const std::wstring& name) override { os_.files.PutFolder(Folder() + name); }
    void SetHidden(const std::wstring& name) override {
        Change(name, &MemoryFileAttributes::Hidden);
    }
    void SetSystem(const std::wstring& name) override {
        Change(name, &MemoryFileAttributes::System);
    }
    void SetReadOnly(const std::wstring& name) override {
        Change(name, &MemoryFileAttributes::ReadOnly);
    }
    void Lock(const std::wstring& name) override { os_.files.FailWritesTo(Folder() + name); }
    void SetCurrentFolder(const std::wstring& folder) override {
        os_.files.SetCurrentFolder(folder);
    }
    std::wstring UnreachableDrive() override {
        // The root is marked unreachable before its name is returned, so callers need no further
        // setup.
        os_.files.SetRootReachable(L"Q:\\", false);
        return L"Q:\\";
    }
    std::size_t EntryCount() override { return os_.files.ListNormalFiles(Folder(), L"").size(); }

private:
    // The member pointer picks the flag to turn on in freshly built attributes; the entry's
    // present ones are not read first.
    void Change(const std::wstring& name, bool MemoryFileAttributes::*flag) {
        MemoryFileAttributes attributes;
        attributes.*flag = true;
        os_.files.SetAttributes(Folder() + name, attributes);
    }

    MemoryPlatform os_;
};

} // namespace

std::unique_ptr<PlatformFixture> MakePlatformFixture() {
    return std::make_unique<MemoryFixture>();
}

} // namespace varonel::testing
