#pragma once
#include "platform/Pictures.h"
#include "platform/win32/Handles.h"

namespace varonel::win32 {

// Decodes every format with the program's own decoders (OpenPictureFile), as the native build
// does; the files are read through the file API, never mapped.
class Win32Pictures final : public Pictures {
public:
    std::optional<Picture> Open(const std::wstring& path) override;
    bool SaveBmp(const std::wstring& path, const Image& image) override;
    bool SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) override;
    bool SaveBmp(const std::wstring& path, PictureSize size, const bmp::PlacedRows& rows) override;
};

} // namespace varonel::win32
