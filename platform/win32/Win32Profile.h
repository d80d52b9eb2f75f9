/*
 * Reads and writes single keys of settings files through the system's profile functions; both
 * operations give up on a path that Reachable rejects.
 */
#pragma once
#include "platform/Profile.h"

namespace varonel::win32 {

class Win32Profile final : public Profile {
public:
    std::wstring Read(std::wstring_view section, std::wstring_view key, const std::wstring& path,
                      std::size_t bufferBytes) override;
    WriteStatus Write(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                      const std::wstring& path) override;
    bool Reachable(const std::wstring& path) override;
};

} // namespace varonel::win32
