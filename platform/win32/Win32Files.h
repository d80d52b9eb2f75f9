#pragma once
#include "platform/Files.h"

#include <functional>
#include <string>

namespace varonel::win32 {

// Replaces the file at `path` by one that `make` writes under the temporary name it is given,
// beside the file, moving it over the old one only once `make` succeeded: a failure leaves the
// old file as it was and no temporary file behind. A read-only file is never replaced.
bool ReplaceFileBeside(const std::wstring& path,
                       const std::function<bool(const std::wstring& temporary)>& make);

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
