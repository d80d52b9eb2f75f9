#include "platform/win32/Win32Pictures.h"

#include "platform/BmpFile.h"

#include <algorithm>
#include <vector>
#include <wincodec.h>

namespace varonel::win32 {
namespace {

// Larger pictures than this cannot be a wallpaper the desktop could show; refusing them keeps
// every size and offset well inside 32 bits.
constexpr UINT MaxSide = 65535;
constexpr std::size_t MaxBytes = std::size_t{1} << 31;

bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::WriteFile(file, data, chunk, &wrote, nullptr) || wrote == 0)
            return false;
        data += wrote;
        size -= wrote;
    }
    return true;
}

bool WriteBmp(const std::wstring& path, const Image& image) {
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    const auto header = bmp::Header(image);
    if (!WriteAll(file.Get(), header.data(), header.size()))
        return false;
    // Rows go out straight from the image, last row first, gathered into large writes.
    constexpr std::size_t ChunkBytes = 1 << 20;
    std::vector<std::uint8_t> chunk;
    chunk.reserve(ChunkBytes + image.Stride());
    for (int y = image.Height() - 1; y >= 0; --y) {
        chunk.insert(chunk.end(), image.Row(y), image.Row(y) + image.Stride());
        if (chunk.size() >= ChunkBytes || y == 0) {
            if (!WriteAll(file.Get(), chunk.data(), chunk.size()))
                return false;
            chunk.clear();
        }
    }
    return ::FlushFileBuffers(file.Get()) != FALSE;
}

} // namespace

Win32Pictures::Win32Pictures() {
    ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                       IID_IWICImagingFactory, reinterpret_cast<void**>(factory_.Put()));
}

Win32Pictures::~Win32Pictures() = default;

std::optional<Image> Win32Pictures::Load(const std::wstring& path) {
    if (!factory_)
        return std::nullopt;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory_->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                   WICDecodeMetadataCacheOnDemand, decoder.Put())))
        return std::nullopt;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Put())))
        return std::nullopt;
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.Get(), converted.Put())))
        return std::nullopt;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0 ||
        width > MaxSide || height > MaxSide ||
        Image::StrideOf(static_cast<int>(width)) * height > MaxBytes)
        return std::nullopt;
    Image image(static_cast<int>(width), static_cast<int>(height));
    // A truncated or damaged file fails here, while its pixels are decoded.
    if (FAILED(converted->CopyPixels(nullptr, static_cast<UINT>(image.Stride()),
                                     static_cast<UINT>(image.SizeBytes()), image.Row(0))))
        return std::nullopt;
    return image;
}

bool Win32Pictures::SaveBmp(const std::wstring& path, const Image& image) {
    const std::wstring temporary = path + L".~new";
    if (!WriteBmp(temporary, image) ||
        !::MoveFileExW(temporary.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace varonel::win32
