#pragma once
#include "platform/Pictures.h"
#include "platform/win32/Handles.h"

struct IWICImagingFactory;

namespace varonel::win32 {

// Decodes JPEG with libjpeg-turbo, as the native build does, and every other format with the
// system's own codecs (WIC), so every BMP form Windows opens works.
class Win32Pictures final : public Pictures {
public:
    Win32Pictures();
    ~Win32Pictures() override;
    std::optional<Image> Load(const std::wstring& path) override;
    std::optional<PictureSize> Measure(const std::wstring& path) override;
    std::optional<Image> LoadRegion(const std::wstring& path, PictureRect region) override;
    bool SaveBmp(const std::wstring& path, const Image& image) override;

private:
    ComPtr<IWICImagingFactory> factory_;
};

} // namespace varonel::win32
