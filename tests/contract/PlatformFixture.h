#pragma once
// A fresh, empty folder on the platform under test, and raw access to its files, so the same
// contract tests run against the in-memory platform and against real Win32.

#include "platform/Platform.h"

#include <memory>
#include <optional>
#include <string>

namespace varonel::testing {

class PlatformFixture {
public:
    virtual ~PlatformFixture() = default;

    virtual Platform Services() = 0;
    // The test's own folder, ending in a backslash; empty when the test starts.
    virtual std::wstring Folder() = 0;
    // Names are relative to Folder(); contents are raw bytes.
    virtual void PutBytes(const std::wstring& name, const std::string& bytes) = 0;
    virtual std::optional<std::string> GetBytes(const std::wstring& name) = 0;
    virtual void PutFolder(const std::wstring& name) = 0;
    virtual void SetHidden(const std::wstring& name) = 0;
    virtual void SetSystem(const std::wstring& name) = 0;
    virtual void SetReadOnly(const std::wstring& name) = 0;
    // Another program holds the file open until the fixture ends: the platform can no longer
    // write, replace or delete it. GetBytes still reads it.
    virtual void Lock(const std::wstring& name) = 0;
    virtual void SetCurrentFolder(const std::wstring& folder) = 0;
    // A drive root (X:\ with its backslash) that the platform cannot reach: no disk behind it.
    virtual std::wstring UnreachableDrive() = 0;
    // Names of every entry of Folder(), for checking that nothing was left behind.
    virtual std::size_t EntryCount() = 0;
};

std::unique_ptr<PlatformFixture> MakePlatformFixture();

} // namespace varonel::testing
