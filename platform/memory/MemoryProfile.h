#pragma once
// The profile-file rules of GetPrivateProfileStringA and WritePrivateProfileStringA, applied to
// files of a MemoryFiles.

#include "platform/Profile.h"
#include "platform/memory/MemoryFiles.h"

namespace varonel {

class MemoryProfile final : public Profile {
public:
    explicit MemoryProfile(MemoryFiles& files) : files_(files) {}

    std::wstring Read(std::wstring_view section, std::wstring_view key, const std::wstring& path,
                      std::size_t bufferBytes) override;
    WriteStatus Write(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                      const std::wstring& path) override;
    bool Reachable(const std::wstring& path) override;

private:
    MemoryFiles& files_;
};

} // namespace varonel
