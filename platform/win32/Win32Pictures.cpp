#include "platform/win32/Win32Pictures.h"

#include "platform/BmpFile.h"
#include "platform/Cmyk.h"
#include "platform/JpegFile.h"

#include <algorithm>
#include <string_view>
#include <vector>
#include <wincodec.h>

namespace varonel::win32 {
namespace {

// The file's bytes, mapped read-only. Others may read it meanwhile but not change it, so the
// bytes cannot shrink under the decoder.
struct MappedFile {
    FileHandle file;
    KernelHandle mapping;
    MappedView view;
    std::string_view bytes;
};

bool Map(const std::wstring& path, MappedFile& mapped) {
    mapped.file.Reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    // An empty file cannot be mapped, and is no picture anyway; the memory stream takes a
    // 32-bit size.
    if (!mapped.file || !::GetFileSizeEx(mapped.file.Get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > MAXDWORD)
        return false;
    mapped.mapping.Reset(
        ::CreateFileMappingW(mapped.file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapped.mapping)
        return false;
    mapped.view.Reset(::MapViewOfFile(mapped.mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    if (!mapped.view)
        return false;
    mapped.bytes = {static_cast<const char*>(mapped.view.Get()),
                    static_cast<std::size_t>(size.QuadPart)};
    return true;
}

// Copies the source a band of rows at a time through a buffer of `pixelBytes` a pixel, and lets
// `pack` turn each row into the picture's. Bands keep the buffer small beside the picture.
template <typename Pack>
bool CopyInBands(IWICBitmapSource* source, Image& image, UINT pixelBytes, Pack pack) {
    const UINT width = static_cast<UINT>(image.Width());
    const UINT rowBytes = width * pixelBytes;
    const UINT band = std::max<UINT>(1, (1u << 20) / rowBytes);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowBytes) * band);
    for (int top = 0; top < image.Height(); top += static_cast<int>(band)) {
        const int rows = std::min(static_cast<int>(band), image.Height() - top);
        const WICRect rect{0, top, static_cast<INT>(width), rows};
        if (FAILED(source->CopyPixels(&rect, rowBytes, rowBytes * static_cast<UINT>(rows),
                                      buffer.data())))
            return false;
        for (int y = 0; y < rows; ++y)
            pack(buffer.data() + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(y),
                 image.Row(top + y), width);
    }
    return true;
}

void DropFourthByte(const std::uint8_t* from, std::uint8_t* to, UINT pixels) {
    for (UINT x = 0; x < pixels; ++x, from += 4, to += 3) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
    }
}

// The decoder hands CMYK over with 0 meaning no ink; its colour converter is not used, so that
// both platforms turn CMYK into the same colours.
void CmykRow(const std::uint8_t* from, std::uint8_t* to, UINT pixels) {
    cmyk::ToBgr(from, to, pixels, false);
}

// Most pictures come as 24-bit BGR, the picture's own layout, and are copied straight in. Others
// go through 32-bit BGRA, the one format Wine's converter makes from every source format (its
// 24-bit conversion fails for palettes, 16-bit and grey); alpha is dropped.
bool CopyPixels(IWICBitmapFrameDecode* frame, Image& image) {
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetPixelFormat(&format)))
        return false;
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return SUCCEEDED(frame->CopyPixels(nullptr, static_cast<UINT>(image.Stride()),
                                           static_cast<UINT>(image.SizeBytes()), image.Row(0)));
    if (IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK))
        return CopyInBands(frame, image, 4, CmykRow);
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, converted.Put())))
        return false;
    return CopyInBands(converted.Get(), image, 4, DropFourthByte);
}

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
    if (!bmp::Write(image, [&file](const std::uint8_t* data, std::size_t size) {
            return WriteAll(file.Get(), data, size);
        }))
        return false;
    return ::FlushFileBuffers(file.Get()) != FALSE;
}

} // namespace

Win32Pictures::Win32Pictures() {
    ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                       IID_IWICImagingFactory, reinterpret_cast<void**>(factory_.Put()));
}

Win32Pictures::~Win32Pictures() = default;

std::optional<Image> Win32Pictures::Load(const std::wstring& path) {
    // The mapping outlives every COM object below, which read from it.
    MappedFile mapped;
    if (!factory_ || !Map(path, mapped))
        return std::nullopt;
    // A JPEG cut short must give nothing whichever decoder the system has.
    if (jpeg::LooksLikeJpeg(mapped.bytes) && !jpeg::IsWhole(mapped.bytes))
        return std::nullopt;
    ComPtr<IWICStream> stream;
    if (FAILED(factory_->CreateStream(stream.Put())) ||
        FAILED(stream->InitializeFromMemory(
            reinterpret_cast<BYTE*>(const_cast<char*>(mapped.bytes.data())),
            static_cast<DWORD>(mapped.bytes.size()))))
        return std::nullopt;
    // The decoder is chosen by content, so any format the system knows loads, whatever the name.
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(factory_->CreateDecoderFromStream(stream.Get(), nullptr,
                                                 WICDecodeMetadataCacheOnDemand, decoder.Put())) ||
        FAILED(decoder->GetFrame(0, frame.Put())))
        return std::nullopt;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height)))
        return std::nullopt;
    auto image = Image::Allocate(width, height);
    if (!image)
        return std::nullopt;
    image->ClearPadding();
    // A damaged or truncated file fails here, while its pixels are decoded.
    if (!CopyPixels(frame.Get(), *image))
        return std::nullopt;
    return image;
}

bool Win32Pictures::SaveBmp(const std::wstring& path, const Image& image) {
    // Windows refuses to replace a read-only file (Wine does not), and so does this program.
    const DWORD old = ::GetFileAttributesW(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES &&
        (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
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
