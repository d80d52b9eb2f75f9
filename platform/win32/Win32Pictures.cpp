#include "platform/win32/Win32Pictures.h"

#include "platform/BmpFile.h"
#include "platform/Cmyk.h"
#include "platform/JpegDecoder.h"
#include "platform/JpegFile.h"
#include "platform/PictureCheck.h"
#include "platform/win32/Win32Files.h"

#include <algorithm>
#include <cstring>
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
    // An empty file cannot be mapped, and is no picture anyway; the memory stream and the JPEG
    // decoder's source take a 32-bit size.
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

// Copies `rect` of the source a band of rows at a time through a buffer of `pixelBytes` a pixel,
// and lets `pack` turn each row into the picture's. Bands keep the buffer small beside the
// picture.
template <typename Pack>
bool CopyInBands(IWICBitmapSource* source, const WICRect& rect, Image& image, UINT pixelBytes,
                 Pack pack) {
    const UINT width = static_cast<UINT>(rect.Width);
    const UINT rowBytes = width * pixelBytes;
    const UINT band = std::max<UINT>(1, (1u << 20) / rowBytes);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowBytes) * band);
    for (int top = 0; top < rect.Height; top += static_cast<int>(band)) {
        const int rows = std::min(static_cast<int>(band), rect.Height - top);
        const WICRect part{rect.X, rect.Y + top, rect.Width, rows};
        if (FAILED(source->CopyPixels(&part, rowBytes, rowBytes * static_cast<UINT>(rows),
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

// The system's decoders hand CMYK (in TIFF, say) over with 0 meaning no ink; their colour
// converter is not used, so that CMYK becomes the same colours as in a JPEG.
void CmykRow(const std::uint8_t* from, std::uint8_t* to, UINT pixels) {
    cmyk::ToBgr(from, to, pixels, false);
}

// Copies `rect` of the frame into the rect-sized `image`: the codec is asked for those pixels
// alone. Most pictures come as 24-bit BGR, the picture's own layout, and are copied straight in.
// Others go through 32-bit BGRA, the one format Wine's converter makes from every source format
// (its 24-bit conversion fails for palettes, 16-bit and grey); alpha is dropped.
bool CopyPixels(IWICBitmapFrameDecode* frame, const WICRect& rect, Image& image) {
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetPixelFormat(&format)))
        return false;
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return SUCCEEDED(frame->CopyPixels(&rect, static_cast<UINT>(image.Stride()),
                                           static_cast<UINT>(image.SizeBytes()), image.Row(0)));
    if (IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK))
        return CopyInBands(frame, rect, image, 4, CmykRow);
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, converted.Put())))
        return false;
    return CopyInBands(converted.Get(), rect, image, 4, DropFourthByte);
}

// `rect` of `picture`, copied out.
std::optional<Image> Crop(const Image& picture, const WICRect& rect) {
    auto part = Image::Allocate(static_cast<std::uint64_t>(rect.Width),
                                static_cast<std::uint64_t>(rect.Height));
    if (!part)
        return std::nullopt;
    part->ClearPadding();
    for (int y = 0; y < rect.Height; ++y)
        std::memcpy(part->Row(y), picture.Row(rect.Y + y) + 3 * static_cast<std::size_t>(rect.X),
                    3 * static_cast<std::size_t>(rect.Width));
    return part;
}

// The system's decoder for the first frame of a picture in memory; whoever opens it keeps the
// bytes alive until it is released.
struct WicPicture {
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    PictureSize size;
};

bool OpenWic(IWICImagingFactory* factory, std::string_view bytes, WicPicture& opened) {
    if (!factory || FAILED(factory->CreateStream(opened.stream.Put())) ||
        FAILED(opened.stream->InitializeFromMemory(
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
            static_cast<DWORD>(bytes.size()))))
        return false;
    // The decoder is chosen by content, so any format the system knows loads, whatever the name.
    UINT width = 0;
    UINT height = 0;
    if (FAILED(factory->CreateDecoderFromStream(
            opened.stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, opened.decoder.Put())) ||
        FAILED(opened.decoder->GetFrame(0, opened.frame.Put())) ||
        FAILED(opened.frame->GetSize(&width, &height)) || !Image::CanHold(width, height))
        return false;
    opened.size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

// `rect` of the opened picture; a damaged or truncated file fails here, while its pixels are
// decoded.
std::optional<Image> Decode(WicPicture& opened, const WICRect& rect) {
    auto image = Image::Allocate(static_cast<std::uint64_t>(rect.Width),
                                 static_cast<std::uint64_t>(rect.Height));
    if (!image)
        return std::nullopt;
    image->ClearPadding();
    if (!CopyPixels(opened.frame.Get(), rect, *image))
        return std::nullopt;
    return image;
}

} // namespace

Win32Pictures::Win32Pictures() {
    // Without the factory no picture can be read: every load then gives nothing, as for a file
    // that is no picture, and the program goes on.
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(factory_.Put()))))
        factory_.Reset();
}

Win32Pictures::~Win32Pictures() = default;

// No decoder sees a file the program's own check refuses: the system's may decode the whole frame
// as soon as it is created. JPEG goes to libjpeg-turbo, the decoder that the native build has as
// well, so that both builds show a JPEG with the same pixels; every other format to the system's
// codecs. `mapped` is
// declared before the decoder in each, so that it outlives every COM object reading from it.
std::optional<Image> Win32Pictures::Load(const std::wstring& path) {
    MappedFile mapped;
    if (!Map(path, mapped) || !picture::MayDecode(mapped.bytes, picture::Use::Pixels))
        return std::nullopt;
    if (jpeg::LooksLikeJpeg(mapped.bytes))
        return libjpeg::Decode(mapped.bytes);
    WicPicture opened;
    if (!OpenWic(factory_.Get(), mapped.bytes, opened))
        return std::nullopt;
    return Decode(opened, {0, 0, opened.size.Width, opened.size.Height});
}

std::optional<PictureSize> Win32Pictures::Measure(const std::wstring& path) {
    MappedFile mapped;
    if (!Map(path, mapped) || !picture::MayDecode(mapped.bytes, picture::Use::Size))
        return std::nullopt;
    if (jpeg::LooksLikeJpeg(mapped.bytes))
        return libjpeg::Measure(mapped.bytes);
    WicPicture opened;
    if (!OpenWic(factory_.Get(), mapped.bytes, opened))
        return std::nullopt;
    return opened.size;
}

std::optional<Image> Win32Pictures::LoadRegion(const std::wstring& path, PictureRect region) {
    MappedFile mapped;
    if (!Map(path, mapped) || !picture::MayDecode(mapped.bytes, picture::Use::Pixels))
        return std::nullopt;
    if (jpeg::LooksLikeJpeg(mapped.bytes))
        return libjpeg::DecodeRegion(mapped.bytes, region);
    WicPicture opened;
    if (!OpenWic(factory_.Get(), mapped.bytes, opened) || !Inside(region, opened.size))
        return std::nullopt;
    // Only decoding all of a file tells that it is whole, so the picture is decoded whole and
    // cut.
    const auto whole = Decode(opened, {0, 0, opened.size.Width, opened.size.Height});
    if (!whole)
        return std::nullopt;
    return Crop(*whole, {region.X, region.Y, region.Width, region.Height});
}

bool Win32Pictures::SaveBmp(const std::wstring& path, const Image& image) {
    return ReplaceWholeFile(path,
                            [&image](const ByteSink& sink) { return bmp::Write(image, sink); });
}

} // namespace varonel::win32
