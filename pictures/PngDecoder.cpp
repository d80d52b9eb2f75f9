#include "pictures/OtherFormats.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

namespace varonel::formats::png {
namespace {

constexpr std::string_view Signature("\x89PNG\r\n\x1A\n", 8);

// Names of four letters, each followed by a NUL.
constexpr png_byte UnusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                    "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

// What one reading works on. libpng reports an error by jumping back to where the reading
// started, past every frame in between; so all that the reading keeps lives here, outside the
// frame that sets the jump, and no object with a destructor is ever jumped over.
struct Reading {
    std::string_view bytes;
    std::size_t at = 0;
    bool pixels = false; // false: the size is all that is wanted
    PictureRect region;
    PictureSize size;
    std::optional<Image> image;
    std::vector<png_byte> rows; // one row, or every row of an interlaced picture
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    if (reading->bytes.size() - reading->at < length)
        png_error(png, "cut off");
    std::memcpy(data, reading->bytes.data() + reading->at, length);
    reading->at += length;
}

// Errors end the reading; warnings (an ancillary chunk with a bad checksum, say) are the file's
// business and are not printed.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Ignore(png_structp, png_const_charp) {}

class Reader {
public:
    explicit Reader(Reading& reading)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {
        if (!info_)
            return;
        png_set_read_fn(png_, &reading, ReadBytes);
        png_set_user_limits(png_, Image::MaxSide, Image::MaxSide);
        // The chunks the pixels do not need are read past, never kept: the library would set
        // one aside whole at whatever length its header claims, and a damaged length could make
        // that gigabytes. Only the header, the palette, the transparency and the data count.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, UnusedChunks,
                                    static_cast<int>(sizeof UnusedChunks / 5));
    }
    ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// Outside the jump's reach: it calls no libpng function.
bool Prepare(Reading& r, bool alpha, std::size_t rows, std::size_t rowBytes) {
    r.image = AllocateRegion(r.region, alpha);
    if (!r.image)
        return false;
    try {
        r.rows.resize(rows * rowBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Copies the region's part of picture row `y`, which holds `channels` bytes a pixel (blue,
// green, red and perhaps alpha).
void Keep(Reading& r, const png_byte* row, int y, int channels) {
    if (y < r.region.Y || y >= r.region.Y + r.region.Height)
        return;
    const int at = y - r.region.Y;
    const png_byte* from =
        row + static_cast<std::size_t>(channels) * static_cast<std::size_t>(r.region.X);
    std::uint8_t* to = r.image->Row(at);
    if (channels == 3) {
        std::memcpy(to, from, 3 * static_cast<std::size_t>(r.region.Width));
        return;
    }
    std::uint8_t* alpha = r.image->AlphaRow(at);
    for (int x = 0; x < r.region.Width; ++x, from += 4, to += 3) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        alpha[x] = from[3];
    }
}

// Sets the jump and reads. Every value it keeps goes into `r`, so nothing here is read again
// after an error has jumped back.
bool Run(png_structp png, png_infop info, Reading* r) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    if (!Image::CanHold(width, height))
        return false;
    r->size = {static_cast<int>(width), static_cast<int>(height)};
    if (!r->pixels)
        return true;
    if (!Inside(r->region, r->size))
        return false;
    // Everything becomes 8-bit blue, green, red, with alpha where the file has any: palettes,
    // greys of any depth and 16-bit channels, a transparent entry (tRNS) as alpha. No gamma is
    // applied: the pixels are the file's, as the system's codecs hand them over.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4)
        return false;
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // An interlaced picture is only whole after its last pass: every row is kept until then.
    const bool interlaced = passes > 1;
    if (!Prepare(*r, channels == 4, interlaced ? height : 1, rowBytes))
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_byte* row = r->rows.data() + (interlaced ? rowBytes * y : 0);
            png_read_row(png, row, nullptr);
            if (!interlaced)
                Keep(*r, row, static_cast<int>(y), channels);
        }
    }
    if (interlaced)
        for (int y = r->region.Y; y < r->region.Y + r->region.Height; ++y)
            Keep(*r, r->rows.data() + rowBytes * static_cast<std::size_t>(y), y, channels);
    // Up to the end chunk: a file cut off after its pixels is cut off all the same.
    png_read_end(png, nullptr);
    return true;
}

bool Read(Reading& reading) {
    const Reader reader(reading);
    return reader.Info() && Run(reader.Png(), reader.Info(), &reading);
}

} // namespace

bool LooksLikePng(std::string_view bytes) {
    return bytes.starts_with(Signature);
}

std::optional<PictureSize> Measure(std::string_view bytes) {
    Reading reading;
    reading.bytes = bytes;
    if (!Read(reading))
        return std::nullopt;
    return reading.size;
}

std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region) {
    Reading reading;
    reading.bytes = bytes;
    reading.pixels = true;
    reading.region = region;
    if (!Read(reading))
        return std::nullopt;
    return std::move(reading.image);
}

} // namespace varonel::formats::png
