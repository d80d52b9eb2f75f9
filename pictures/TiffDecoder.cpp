#include "pictures/OtherFormats.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <tiffio.h>
#include <vector>

namespace varonel::formats::tiff {
namespace {

struct Source {
    std::string_view bytes;
    std::uint64_t at = 0;
};

Source& SourceOf(thandle_t handle) {
    return *static_cast<Source*>(handle);
}

tmsize_t ReadBytes(thandle_t handle, void* data, tmsize_t size) {
    Source& source = SourceOf(handle);
    if (size <= 0 || source.at >= source.bytes.size())
        return 0;
    const auto count =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size), source.bytes.size() - source.at);
    std::memcpy(data, source.bytes.data() + source.at, count);
    source.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t SeekTo(thandle_t handle, toff_t offset, int whence) {
    Source& source = SourceOf(handle);
    const std::uint64_t base = whence == SEEK_CUR   ? source.at
                               : whence == SEEK_END ? source.bytes.size()
                                                    : 0;
    source.at = base + offset;
    return source.at;
}

int CloseNothing(thandle_t) {
    return 0;
}

toff_t SizeOf(thandle_t handle) {
    return SourceOf(handle).bytes.size();
}

int MapNothing(thandle_t, void**, toff_t*) {
    return 0;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

// The library's messages go nowhere: a damaged file simply gives no picture.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The largest single block the library may ask for while reading: a wallpaper's worth.
constexpr tmsize_t MaxAllocation = tmsize_t{1} << 30;

class TiffFile {
public:
    explicit TiffFile(Source& source) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            return;
        TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, MaxAllocation);
        // "m": the bytes are read, never mapped.
        tiff_ = TIFFClientOpenExt("picture", "rm", &source, ReadBytes, WriteNothing, SeekTo,
                                  CloseNothing, SizeOf, MapNothing, UnmapNothing, options);
        TIFFOpenOptionsFree(options);
    }
    ~TiffFile() {
        if (tiff_)
            TIFFClose(tiff_);
    }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* Get() const { return tiff_; }

private:
    TIFF* tiff_ = nullptr;
};

std::optional<PictureSize> PageSize(TIFF* tiff) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) || !Image::CanHold(width, height))
        return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

class RgbaReading {
public:
    explicit RgbaReading(TIFF* tiff) {
        char message[1024] = {};
        begun_ = TIFFRGBAImageOK(tiff, message) &&
                 TIFFRGBAImageBegin(&image_, tiff, 1 /* stop at the first error */, message);
    }
    ~RgbaReading() {
        if (begun_)
            TIFFRGBAImageEnd(&image_);
    }
    RgbaReading(const RgbaReading&) = delete;
    RgbaReading& operator=(const RgbaReading&) = delete;

    bool Begun() const { return begun_; }
    TIFFRGBAImage& Get() { return image_; }

private:
    TIFFRGBAImage image_{};
    bool begun_ = false;
};

// The library's converter premultiplies every colour by its alpha, but for grey with a separate
// (unassociated) alpha, which it hands over as stored.
bool Premultiplied(const TIFFRGBAImage& image) {
    const bool grey =
        image.photometric == PHOTOMETRIC_MINISBLACK || image.photometric == PHOTOMETRIC_MINISWHITE;
    return image.alpha == EXTRASAMPLE_ASSOCALPHA || !grey;
}

std::uint8_t Unpremultiplied(unsigned colour, unsigned alpha) {
    if (alpha == 0)
        return 0;
    return static_cast<std::uint8_t>(std::min(255u, (colour * 255 + alpha / 2) / alpha));
}

// The region's part of one row of the library's ABGR pixels.
void Keep(const std::uint32_t* row, PictureRect region, bool alpha, bool premultiplied,
          std::uint8_t* to, std::uint8_t* alphaRow) {
    row += region.X;
    for (int x = 0; x < region.Width; ++x, to += 3) {
        const std::uint32_t p = row[x];
        const unsigned a = TIFFGetA(p);
        unsigned r = TIFFGetR(p);
        unsigned g = TIFFGetG(p);
        unsigned b = TIFFGetB(p);
        if (alpha && premultiplied && a != 255) {
            r = Unpremultiplied(r, a);
            g = Unpremultiplied(g, a);
            b = Unpremultiplied(b, a);
        }
        to[0] = static_cast<std::uint8_t>(b);
        to[1] = static_cast<std::uint8_t>(g);
        to[2] = static_cast<std::uint8_t>(r);
        if (alpha)
            alphaRow[x] = static_cast<std::uint8_t>(a);
    }
}

} // namespace

bool LooksLikeTiff(std::string_view bytes) {
    return bytes.starts_with(std::string_view("II*\0", 4)) ||
           bytes.starts_with(std::string_view("MM\0*", 4));
}

std::optional<PictureSize> Measure(std::string_view bytes) {
    Source source{bytes};
    const TiffFile file(source);
    if (!file.Get())
        return std::nullopt;
    return PageSize(file.Get());
}

// The first page, decoded whole (the library's converter works on whole strips and tiles, and
// only reading every one tells that the file is whole), its region kept.
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region) {
    Source source{bytes};
    const TiffFile file(source);
    if (!file.Get())
        return std::nullopt;
    const auto size = PageSize(file.Get());
    if (!size || !Inside(region, *size))
        return std::nullopt;
    RgbaReading reading(file.Get());
    if (!reading.Begun())
        return std::nullopt;
    TIFFRGBAImage& rgba = reading.Get();
    // Rows as stored, the first on top, whatever the file's orientation tag says, as the
    // system's codecs hand them over.
    rgba.orientation = ORIENTATION_TOPLEFT;
    rgba.req_orientation = ORIENTATION_TOPLEFT;
    const bool alpha = rgba.alpha != 0;
    auto image = AllocateRegion(region, alpha);
    if (!image)
        return std::nullopt;
    std::vector<std::uint32_t> pixels;
    try {
        pixels.resize(static_cast<std::size_t>(size->Width) *
                      static_cast<std::size_t>(size->Height));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!TIFFRGBAImageGet(&rgba, pixels.data(), static_cast<std::uint32_t>(size->Width),
                          static_cast<std::uint32_t>(size->Height)))
        return std::nullopt;
    const bool premultiplied = Premultiplied(rgba);
    for (int y = 0; y < region.Height; ++y)
        Keep(pixels.data() +
                 static_cast<std::size_t>(size->Width) * static_cast<std::size_t>(region.Y + y),
             region, alpha, premultiplied, image->Row(y), alpha ? image->AlphaRow(y) : nullptr);
    return image;
}

} // namespace varonel::formats::tiff
