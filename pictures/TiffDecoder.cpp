#include "pictures/DecodeTarget.h"
#include "pictures/OtherFormats.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <tiffio.h>
#include <utility>
#include <vector>

namespace varonel::formats::tiff {
namespace {

// The library reads the file at any offset, through PictureFile::Read, small reads through a
// window of the file kept in memory: a page of many small strips reads each of them.
struct Source {
    const PictureFile* file = nullptr;
    std::uint64_t size = 0;
    std::uint64_t at = 0;
    std::vector<std::uint8_t> window;
    std::uint64_t windowAt = 0;
};

constexpr std::size_t WindowBytes = std::size_t{64} << 10;

Source& SourceOf(thandle_t handle) {
    return *static_cast<Source*>(handle);
}

std::size_t ReadDirectly(Source& source, std::uint8_t* to, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t got = source.file->Read(source.at + done, to + done, size - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

tmsize_t ReadBytes(thandle_t handle, void* data, tmsize_t size) {
    Source& source = SourceOf(handle);
    if (size <= 0)
        return 0;
    auto* to = static_cast<std::uint8_t*>(data);
    const auto wanted = static_cast<std::size_t>(size);
    if (wanted > WindowBytes) {
        const std::size_t done = ReadDirectly(source, to, wanted);
        source.at += done;
        return static_cast<tmsize_t>(done);
    }
    const bool inside = source.at >= source.windowAt &&
                        source.at + wanted <= source.windowAt + source.window.size();
    if (!inside) {
        source.window.resize(WindowBytes);
        const std::uint64_t at = source.at;
        source.window.resize(ReadDirectly(source, source.window.data(), WindowBytes));
        source.windowAt = at;
    }
    const std::uint64_t from = source.at - source.windowAt;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
        wanted, source.window.size() - std::min<std::uint64_t>(from, source.window.size())));
    if (count > 0)
        std::memcpy(to, source.window.data() + from, count);
    source.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t SeekTo(thandle_t handle, toff_t offset, int whence) {
    Source& source = SourceOf(handle);
    const std::uint64_t base = whence == SEEK_CUR   ? source.at
                               : whence == SEEK_END ? source.size
                                                    : 0;
    source.at = base + offset;
    return source.at;
}

int CloseNothing(thandle_t) {
    return 0;
}

toff_t SizeOf(thandle_t handle) {
    return SourceOf(handle).size;
}

int MapNothing(thandle_t, void**, toff_t*) {
    return 0;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

// The library's messages go nowhere: a damaged file simply gives no picture.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The largest single block the library may ask for while reading.
constexpr tmsize_t MaxAllocation = tmsize_t{256} << 20;

class TiffFile {
public:
    TiffFile(const PictureFile& file, std::uint64_t size) {
        source_.file = &file;
        source_.size = size;
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            return;
        TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, MaxAllocation);
        // "m": the bytes are read, never mapped.
        tiff_ = TIFFClientOpenExt("picture", "rm", &source_, ReadBytes, WriteNothing, SeekTo,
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
    Source source_;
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

// Every strip or tile of the page lies inside the file: one cut off gives nothing for every
// part, whichever strips that part needs.
bool DataComplete(TIFF* tiff, std::uint64_t fileSize) {
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::uint64_t* offsets = nullptr;
    std::uint64_t* sizes = nullptr;
    if (count == 0 ||
        !TIFFGetField(tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &sizes) ||
        !offsets || !sizes)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (offsets[i] > fileSize || sizes[i] > fileSize - offsets[i])
            return false;
    return true;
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

unsigned Unpremultiplied(unsigned colour, unsigned alpha) {
    if (alpha == 0)
        return 0;
    return std::min(255u, (colour * 255 + alpha / 2) / alpha);
}

// The wanted pixels of one row of the library's ABGR pixels, `step` apart, drawn over the
// background.
void PutRow(const std::uint32_t* row, int width, int step, bool premultiplied, Rgb background,
            std::uint8_t* to) {
    for (int x = 0; x < width; ++x, row += step, to += 3) {
        const std::uint32_t p = *row;
        const unsigned a = TIFFGetA(p);
        unsigned r = TIFFGetR(p);
        unsigned g = TIFFGetG(p);
        unsigned b = TIFFGetB(p);
        if (premultiplied && a != 255) {
            r = Unpremultiplied(r, a);
            g = Unpremultiplied(g, a);
            b = Unpremultiplied(b, a);
        }
        PutOver(to, b, g, r, a, background);
    }
}

// About this much of the library's pixels is held at a time.
constexpr std::size_t BandBytes = std::size_t{8} << 20;

// The rows of one band: whole strips or rows of tiles (`unit` rows each) where they fit, so that
// none is decoded twice.
int BandRows(int unit, std::size_t rowBytes, int height) {
    const std::size_t fit = std::max<std::size_t>(1, BandBytes / rowBytes);
    const auto whole = static_cast<std::size_t>(unit);
    const std::size_t rows = fit >= whole ? fit / whole * whole : fit;
    return static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(height)));
}

// Every strip or tile of the page decoded as it is stored, without the converter's work, so that
// data damaged anywhere gives nothing for every part, as for the whole page: the converter reads
// only the rows of a strip that the part needs, and none of the strips beside it. The strips
// the converter has read whole already (`readWhole`, by strip) are not read again. One too
// large to hold (a page stored whole in one strip) is left unchecked.
bool StripsDecode(TIFF* tiff, const std::vector<bool>& readWhole) {
    constexpr tmsize_t MaxChecked = tmsize_t{64} << 20;
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const tmsize_t bytes = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    if (bytes <= 0 || bytes > MaxChecked)
        return true;
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::vector<std::uint8_t> scratch;
    try {
        scratch.resize(static_cast<std::size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i < readWhole.size() && readWhole[i])
            continue;
        const tmsize_t got = tiled ? TIFFReadEncodedTile(tiff, i, scratch.data(), bytes)
                                   : TIFFReadEncodedStrip(tiff, i, scratch.data(), bytes);
        if (got < 0)
            return false;
    }
    return true;
}

// The rows of a strip, or of a row of tiles: the unit the library reads.
int UnitRows(TIFF* tiff, int height) {
    std::uint32_t unit = 1;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
    return static_cast<int>(std::max<std::uint32_t>(
        1, std::min<std::uint32_t>(unit, static_cast<std::uint32_t>(height))));
}

// Marks the strips whose rows all lie in rows `first` to `first + rows - 1`, which the converter
// has just read without a fault: a band that begins with a strip's first row reads it whole.
void MarkReadWhole(TIFF* tiff, int unit, int height, int first, int rows,
                   std::vector<bool>& readWhole) {
    if (TIFFIsTiled(tiff))
        return; // tiles are all checked
    const int end = first + rows;
    for (int top = (first + unit - 1) / unit * unit; top < end; top += unit)
        if (std::min(top + unit, height) <= end)
            readWhole[static_cast<std::size_t>(top / unit)] = true;
}

bool DecodePage(TIFF* tiff, PictureSize size, const decoding::Target& t, Rgb background,
                RowSink& sink) {
    RgbaReading reading(tiff);
    if (!reading.Begun())
        return false;
    TIFFRGBAImage& rgba = reading.Get();
    // Rows as stored, the first on top, whatever the file's orientation tag says.
    rgba.orientation = ORIENTATION_TOPLEFT;
    rgba.req_orientation = ORIENTATION_TOPLEFT;
    const bool premultiplied = rgba.alpha != 0 && Premultiplied(rgba);
    // Whole rows (the converter's column offset is wrong for depths below a byte), in bands from
    // the first wanted row to the last.
    const int left = t.Column(0);
    const int width = size.Width;
    const int bottom = t.LastRow() + 1;
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
    const int unit = UnitRows(tiff, size.Height);
    int bandRows = BandRows(unit, rowBytes, size.Height);
    // A reduced picture keeps one row in every few: where the page's bands are whole strips, its
    // bands are single strips, and a strip that holds no kept row is not converted.
    if (t.Step > 1 && bandRows % unit == 0)
        bandRows = unit;
    // The bands a part needs are those of the whole page, read whole and at the same rows: the
    // converter's pixels, and whether it fails, can depend on where a read starts and ends.
    const int top = t.Region.Y / bandRows * bandRows;
    std::vector<std::uint32_t> band;
    std::vector<bool> readWhole;
    try {
        band.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(bandRows));
        readWhole.resize(static_cast<std::size_t>((size.Height + unit - 1) / unit));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int first = top; first < bottom; first += bandRows) {
        const int rows = std::min(bandRows, size.Height - first); // whole bands, as for the page
        int passed = 0; // the band's rows before its first kept one
        while (passed < rows && t.OutputRow(first + passed) < 0)
            ++passed;
        if (passed == rows)
            continue;
        rgba.row_offset = first;
        if (!TIFFRGBAImageGet(&rgba, band.data(), static_cast<std::uint32_t>(width),
                              static_cast<std::uint32_t>(rows)))
            return false;
        MarkReadWhole(tiff, unit, size.Height, first, rows, readWhole);
        for (int i = passed; i < rows; ++i) {
            const int out = t.OutputRow(first + i);
            if (out >= 0 && !HandRows(sink, out, 1, [&](int, std::uint8_t* to) {
                    PutRow(band.data() +
                               static_cast<std::size_t>(width) * static_cast<std::size_t>(i) +
                               static_cast<std::size_t>(left),
                           t.Width, t.Step, premultiplied, background, to);
                }))
                return false;
        }
    }
    return StripsDecode(tiff, readWhole);
}

class TiffDecoder final : public decoding::KeepingDecoder {
public:
    TiffDecoder(std::unique_ptr<PictureFile> file, std::uint64_t fileSize, PictureSize size,
                bool complete)
        : KeepingDecoder(size), file_(std::move(file)), fileSize_(fileSize), complete_(complete) {}

private:
    bool DecodeTarget(const decoding::Target& target, RowSink& sink) override {
        if (!complete_)
            return false;
        const TiffFile file(*file_, fileSize_);
        return file.Get() && PageSize(file.Get()) == Size() &&
               DecodePage(file.Get(), Size(), target, Background(), sink);
    }

    std::unique_ptr<PictureFile> file_;
    std::uint64_t fileSize_;
    bool complete_;
};

} // namespace

bool LooksLikeTiff(std::string_view bytes) {
    return bytes.starts_with(std::string_view("II*\0", 4)) ||
           bytes.starts_with(std::string_view("MM\0*", 4));
}

// The first page.
std::optional<Picture> Open(std::unique_ptr<PictureFile> file) {
    const std::uint64_t fileSize = file->Size();
    std::optional<PictureSize> size;
    bool complete = false;
    {
        const TiffFile tiff(*file, fileSize);
        if (!tiff.Get())
            return std::nullopt;
        size = PageSize(tiff.Get());
        if (!size)
            return std::nullopt;
        complete = DataComplete(tiff.Get(), fileSize);
    }
    // From here on the decoder reads the file in pieces.
    file->LetGoOfBytes();
    return Picture(*size, Orientation::AsStored,
                   std::make_unique<TiffDecoder>(std::move(file), fileSize, *size, complete));
}

} // namespace varonel::formats::tiff
