#include "platform/win32/Win32Pictures.h"

#include "pictures/BmpFile.h"
#include "pictures/Cmyk.h"
#include "pictures/OwnDecoders.h"
#include "platform/win32/Win32Files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>
#include <wincodec.h>

namespace varonel::win32 {
namespace {

// The file, mapped read-only until its bytes are let go, and read in pieces after. Others may
// read it meanwhile but not change it, so the bytes cannot change under the decoder.
class MappedFile final : public PictureFile {
public:
    bool Map(const std::wstring& path) {
        file_.Reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        LARGE_INTEGER size{};
        // An empty file cannot be mapped, and is no picture anyway; the memory stream and the
        // JPEG decoder's source take a 32-bit size.
        if (!file_ || !::GetFileSizeEx(file_.Get(), &size) || size.QuadPart <= 0 ||
            size.QuadPart > MAXDWORD)
            return false;
        mapping_.Reset(::CreateFileMappingW(file_.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!mapping_)
            return false;
        view_.Reset(::MapViewOfFile(mapping_.Get(), FILE_MAP_READ, 0, 0, 0));
        if (!view_)
            return false;
        bytes_ = {static_cast<const char*>(view_.Get()), static_cast<std::size_t>(size.QuadPart)};
        return true;
    }
    std::string_view Bytes() const override { return bytes_; }
    void LetGoOfBytes() override {
        view_.Reset();
        mapping_.Reset();
        bytes_ = {};
    }
    // At `offset` whatever the file position is; the handle is synchronous.
    std::size_t Read(std::uint64_t offset, std::uint8_t* to, std::size_t size) const override {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        return ::ReadFile(file_.Get(), to, count, &got, &at) ? got : 0;
    }

private:
    FileHandle file_;
    KernelHandle mapping_;
    MappedView view_;
    std::string_view bytes_;
};

// Copies `rect` of the source a band of rows at a time through a buffer of `pixelBytes` a pixel,
// and lets `pack` turn each row into the one the sink places. Bands keep the buffer small.
template <typename Pack>
bool CopyInBands(IWICBitmapSource* source, const WICRect& rect, UINT pixelBytes, Pack pack,
                 RowSink& sink) {
    const UINT width = static_cast<UINT>(rect.Width);
    const UINT rowBytes = width * pixelBytes;
    const UINT band = std::max<UINT>(1, (1u << 20) / rowBytes);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowBytes) * band);
    for (int top = 0; top < rect.Height; top += static_cast<int>(band)) {
        const int rows = std::min(static_cast<int>(band), rect.Height - top);
        const WICRect part{rect.X, rect.Y + top, rect.Width, rows};
        if (FAILED(source->CopyPixels(&part, rowBytes, rowBytes * static_cast<UINT>(rows),
                                      buffer.data())) ||
            !HandRows(sink, top, rows, [&](int y, std::uint8_t* to) {
                pack(buffer.data() +
                         static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(y),
                     to, width);
            }))
            return false;
    }
    return true;
}

void CopyThreeBytes(const std::uint8_t* from, std::uint8_t* to, UINT pixels) {
    std::memcpy(to, from, 3 * static_cast<std::size_t>(pixels));
}

void DropFourthByte(const std::uint8_t* from, std::uint8_t* to, UINT pixels) {
    for (UINT x = 0; x < pixels; ++x, from += 4, to += 3) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
    }
}

// Transparency drawn over the background, as the native build draws it (Image.h).
void OverColour(const std::uint8_t* from, std::uint8_t* to, UINT pixels, Rgb background) {
    for (UINT x = 0; x < pixels; ++x, from += 4, to += 3) {
        to[0] = OverBackground(from[0], background.B, from[3]);
        to[1] = OverBackground(from[1], background.G, from[3]);
        to[2] = OverBackground(from[2], background.R, from[3]);
    }
}

// PNG, GIF and TIFF carry transparency. A BMP's fourth byte is not trusted as alpha: many
// programs that write 32-bit BMPs leave it 0.
bool CarriesTransparency(IWICBitmapDecoder* decoder) {
    GUID container{};
    return SUCCEEDED(decoder->GetContainerFormat(&container)) &&
           (IsEqualGUID(container, GUID_ContainerFormatPng) ||
            IsEqualGUID(container, GUID_ContainerFormatGif) ||
            IsEqualGUID(container, GUID_ContainerFormatTiff));
}

// The system's decoders hand CMYK (in TIFF, say) over with 0 meaning no ink; their colour
// converter is not used, so that CMYK becomes the same colours as in a JPEG.
void CmykRow(const std::uint8_t* from, std::uint8_t* to, UINT pixels) {
    cmyk::ToBgr(from, to, pixels, false);
}

// Hands `rect` of the frame to the sink: the codec is asked for those pixels alone. Most
// pictures come as 24-bit BGR, the picture's own layout. Others go through 32-bit BGRA (alpha not
// premultiplied), the one format Wine's converter makes from every source format (its 24-bit
// conversion fails for palettes, 16-bit and grey); the alpha is drawn over `background` when
// one is given, and dropped otherwise.
bool CopyPixels(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, const WICRect& rect,
                RowSink& sink, const Rgb* background) {
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetPixelFormat(&format)))
        return false;
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return CopyInBands(frame, rect, 3, CopyThreeBytes, sink);
    if (IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK))
        return CopyInBands(frame, rect, 4, CmykRow, sink);
    ComPtr<IWICFormatConverter> converted;
    if (FAILED(factory->CreateFormatConverter(converted.Put())) ||
        FAILED(converted->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return false;
    if (background)
        return CopyInBands(
            converted.Get(), rect, 4,
            [colour = *background](const std::uint8_t* from, std::uint8_t* to, UINT pixels) {
                OverColour(from, to, pixels, colour);
            },
            sink);
    return CopyInBands(converted.Get(), rect, 4, DropFourthByte, sink);
}

// The system's decoder for the first frame of a picture in the mapped file, which it keeps:
// the file is the first member, so it outlives every COM object reading from it.
class WicDecoder final : public PictureDecoder {
public:
    WicDecoder(std::unique_ptr<PictureFile> file, IWICImagingFactory* factory)
        : file_(std::move(file)), factory_(ComPtr<IWICImagingFactory>::Share(factory)) {}

    bool Open() {
        IWICImagingFactory* factory = factory_.Get();
        const std::string_view bytes = file_->Bytes();
        if (!factory || FAILED(factory->CreateStream(stream_.Put())) ||
            FAILED(stream_->InitializeFromMemory(
                reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                static_cast<DWORD>(bytes.size()))))
            return false;
        // The decoder is chosen by content, so any format the system knows opens, whatever the
        // name.
        UINT width = 0;
        UINT height = 0;
        if (FAILED(factory->CreateDecoderFromStream(
                stream_.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder_.Put())) ||
            FAILED(decoder_->GetFrame(0, frame_.Put())) ||
            FAILED(frame_->GetSize(&width, &height)) || !Image::CanHold(width, height))
            return false;
        size_ = {static_cast<int>(width), static_cast<int>(height)};
        transparent_ = CarriesTransparency(decoder_.Get());
        return true;
    }
    PictureSize Size() const { return size_; }

    // A damaged or cut-off file fails here, while its pixels are decoded. Only decoding all of
    // a file tells that it is whole, so for a part the picture is decoded whole and cut.
    bool Decode(PictureRect region, RowSink& sink) override {
        const WICRect whole{0, 0, size_.Width, size_.Height};
        const Rgb* over = transparent_ ? &background_ : nullptr;
        if (region == PictureRect{0, 0, size_.Width, size_.Height})
            return CopyPixels(factory_.Get(), frame_.Get(), whole, sink, over);
        auto all = Image::Allocate(static_cast<std::uint64_t>(size_.Width),
                                   static_cast<std::uint64_t>(size_.Height));
        if (!all)
            return false;
        ImageRows rows(*all);
        if (!CopyPixels(factory_.Get(), frame_.Get(), whole, rows, over))
            return false;
        return HandRows(sink, 0, region.Height, [&](int y, std::uint8_t* to) {
            std::memcpy(to, all->Row(region.Y + y) + 3 * static_cast<std::size_t>(region.X),
                        3 * static_cast<std::size_t>(region.Width));
        });
    }
    std::optional<PictureSize> ReducedSize(int) const override { return std::nullopt; }
    bool DecodeReduced(int, RowSink&) override { return false; }
    void SetBackground(Rgb colour) override { background_ = colour; }

private:
    std::unique_ptr<PictureFile> file_;
    ComPtr<IWICImagingFactory> factory_;
    ComPtr<IWICStream> stream_;
    ComPtr<IWICBitmapDecoder> decoder_;
    ComPtr<IWICBitmapFrameDecode> frame_;
    PictureSize size_;
    bool transparent_ = false;
    Rgb background_;
};

} // namespace

Win32Pictures::Win32Pictures(ComApartment& com) : com_(com) {}
Win32Pictures::~Win32Pictures() = default;

// Made the first time a picture needs it: the program's own formats never do, and loading the
// system's codecs is a good part of what a run that changes the wallpaper costs. Without the
// factory no other format can be read: each then gives nothing, as for a file that is no
// picture, and the program goes on.
IWICImagingFactory* Win32Pictures::Factory() {
    if (!factory_ &&
        (!com_.Join() || FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                                   CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                                   reinterpret_cast<void**>(factory_.Put())))))
        factory_.Reset();
    return factory_.Get();
}

// No decoder sees a file the program's own check refuses: the system's may decode the whole
// frame as soon as it is created. JPEG and the uncompressed BMP forms go to the program's own
// decoders, which the native build has as well, so that both builds show them with the same
// pixels; every other format to the system's codecs. The file is mapped once and read by
// whichever decodes it.
std::optional<Picture> Win32Pictures::Open(const std::wstring& path) {
    auto file = std::make_unique<MappedFile>();
    if (!file->Map(path))
        return std::nullopt;
    return OpenPictureFile(std::move(file), [this](std::unique_ptr<PictureFile> other) {
        auto decoder = std::make_unique<WicDecoder>(std::move(other), Factory());
        if (!decoder->Open())
            return std::optional<Picture>();
        const PictureSize size = decoder->Size();
        return std::optional<Picture>(Picture(size, Orientation::AsStored, std::move(decoder)));
    });
}

bool Win32Pictures::SaveBmp(const std::wstring& path, const Image& image) {
    return ReplaceWholeFile(path,
                            [&image](const ByteSink& sink) { return bmp::Write(image, sink); });
}

bool Win32Pictures::SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) {
    if (!Inside(region, picture.Size()))
        return false;
    return ReplaceWholeFileAt(
        path, [&](const PlacedByteSink& sink) { return bmp::WriteDecoded(picture, region, sink); });
}

} // namespace varonel::win32
