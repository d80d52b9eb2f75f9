#pragma once
#include "platform/Pictures.h"
#include "platform/win32/Handles.h"

struct IWICImagingFactory;

namespace varonel::win32 {

// Decodes JPEG and the uncompressed BMP forms with the program's own decoders, as the native
// build does, and every other format with the system's own codecs (WIC), so every BMP form
// Windows opens works.
class Win32Pictures final : public Pictures {
public:
    // The system's codecs are COM objects: `com` is joined when the first of them is needed.
    explicit Win32Pictures(ComApartment& com);
    ~Win32Pictures() override;
    std::optional<Picture> Open(const std::wstring& path) override;
    bool SaveBmp(const std::wstring& path, const Image& image) override;
    bool SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) override;

private:
    IWICImagingFactory* Factory();

    ComApartment& com_;
    ComPtr<IWICImagingFactory> factory_;
};

} // namespace varonel::win32
