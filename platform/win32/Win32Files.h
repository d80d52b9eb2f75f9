#pragma once
#include "platform/Files.h"

namespace varonel::win32 {

class Win32Files final : public Files {
public:
    bool IsNormalFile(const std::wstring& path) override;
    std::vector<std::wstring> ListNormalFiles(const std::wstring& folder,
                                              std::wstring_view extension) override;
    ReadStatus ReadLines(const std::wstring& path, const LineVisitor& visit) override;
    WriteResult ReplaceLines(const std::wstring& path,
                             const std::vector<std::wstring>& lines) override;
    bool Delete(const std::wstring& path) override;
    bool IsRepresentable(std::wstring_view text) override;
};

} // namespace varonel::win32
