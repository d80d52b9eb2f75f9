#include "pictures/DecodeTarget.h"
#include "pictures/OtherFormats.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <new>
#include <png.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace varonel::formats::png {
namespace {

constexpr std::string_view Signature("\x89PNG\r\n\x1A\n", 8);

// Names of four letters, each followed by a NUL.
constexpr png_byte UnusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                    "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

// The seven passes of an interlaced picture: the first column and row of each, and the steps.
struct Pass {
    int X, XStep, Y, YStep;
};
constexpr Pass Adam7[] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                          {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};

// How the file stores its pixels. libpng hands each row over as stored, unfiltered but not
// expanded: only the pixels wanted are expanded to 8 bits here, instead of every pixel of every
// row that libpng's own expansion would convert, the rows passed by included.
struct Stored {
    int colour = 0;  // PNG_COLOR_TYPE_...
    int depth = 8;   // bits a sample: 1, 2, 4, 8 or 16
    int samples = 1; // a pixel's samples as stored: 1 (grey, palette), 2, 3 or 4
    // A palette's entries, red, green, blue and alpha; those the file leaves out are black and
    // opaque, as libpng's expansion gives them.
    std::array<png_byte, 4 * 256> palette{};
    // The one colour a grey or true-colour picture without alpha keeps transparent (tRNS): grey
    // or red, green, blue, at the file's depth.
    bool keyed = false;
    std::array<unsigned, 3> key{};

    // The channels a pixel expands to, as libpng's expansion gives them: grey, grey and alpha,
    // red green blue, or those and alpha.
    int Channels() const {
        switch (colour) {
        case PNG_COLOR_TYPE_GRAY:
            return keyed ? 2 : 1;
        case PNG_COLOR_TYPE_RGB:
            return keyed ? 4 : 3;
        case PNG_COLOR_TYPE_PALETTE:
            return 4;
        default:
            return samples;
        }
    }
    // Whether rows as stored are already the expanded pixels.
    bool Expanded() const { return depth == 8 && colour != PNG_COLOR_TYPE_PALETTE && !keyed; }
};

// Sample `i` of a row of samples of `depth` bits, as stored.
unsigned SampleAt(const png_byte* row, std::size_t i, int depth) {
    switch (depth) {
    case 8:
        return row[i];
    case 16:
        return static_cast<unsigned>(row[2 * i]) << 8 | row[2 * i + 1];
    default: {
        const std::size_t bit = i * static_cast<std::size_t>(depth);
        const unsigned shift = 8 - static_cast<unsigned>(depth) - static_cast<unsigned>(bit % 8);
        return (row[bit / 8] >> shift) & ((1u << depth) - 1);
    }
    }
}

// A sample of `depth` bits as 8 bits: the low depths repeated, 16 bits rounded to the nearest
// of 255 steps (round(v * 255 / 65535)), as libpng scales them.
png_byte ToEightBits(unsigned v, int depth) {
    switch (depth) {
    case 1:
        return static_cast<png_byte>(v * 255);
    case 2:
        return static_cast<png_byte>(v * 85);
    case 4:
        return static_cast<png_byte>(v * 17);
    case 16:
        return static_cast<png_byte>((v * 255 + 32895) >> 16);
    default:
        return static_cast<png_byte>(v);
    }
}

// Expands the pixel in column `x` of a stored row into `to`, Stored::Channels bytes.
void ExpandPixel(const Stored& f, const png_byte* row, int x, png_byte* to) {
    const std::size_t first = static_cast<std::size_t>(x) * static_cast<std::size_t>(f.samples);
    if (f.colour == PNG_COLOR_TYPE_PALETTE) {
        std::memcpy(to, f.palette.data() + 4 * SampleAt(row, first, f.depth), 4);
        return;
    }
    const unsigned mask = f.depth == 16 ? 0xFFFFu : (1u << f.depth) - 1;
    bool transparent = f.keyed;
    for (int i = 0; i < f.samples; ++i) {
        const unsigned v = SampleAt(row, first + static_cast<std::size_t>(i), f.depth);
        transparent = transparent && v == (f.key[static_cast<std::size_t>(i)] & mask);
        to[i] = ToEightBits(v, f.depth);
    }
    if (f.keyed)
        to[f.samples] = transparent ? 0 : 255;
}

// What one reading works on. libpng reports an error by jumping back to where the reading
// started, past every frame in between; so all that the reading keeps lives here, outside the
// frame that sets the jump, and no object with a destructor is ever jumped over.
struct Reading {
    explicit Reading(const PictureFile& file) : in(file) {}
    decoding::FileReader in;
    bool pixels = false; // false: the size is all that is wanted
    decoding::Target target;
    RowSink* sink = nullptr;
    Rgb background;
    PictureSize size;
    Stored stored;
    int channels = 0;               // of a pixel expanded to 8 bits (Stored::Channels)
    std::vector<png_byte> row;      // one whole row as the file stores it
    std::vector<png_byte> gathered; // the wanted pixels of an interlaced picture, expanded
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    if (!reading->in.Take(data, length))
        png_error(png, "cut off");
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
        // The stream's own checksum (Adler-32), over the decompressed bytes, is not compared.
        // It is compared only at the stream's end, which a part above the last row never
        // reaches: a wrong one would fail the whole picture and none of its upper parts. What
        // it would catch is caught already: every chunk's CRC-32, over the compressed bytes, was
        // checked when the file was opened (ChunksComplete), and a stream that does not
        // decompress, or ends before the last row, still fails in inflate and libpng.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        // Nor are a palette's indexes checked on every row for one beyond the palette: such a
        // pixel is black (ExpandPixel), and no row is converted that is not wanted.
        png_set_check_for_invalid_index(png_, 0);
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
bool Prepare(Reading& r, std::size_t rowBytes, bool interlaced) {
    try {
        r.row.resize(rowBytes);
        if (interlaced)
            r.gathered.resize(static_cast<std::size_t>(r.target.Width) *
                              static_cast<std::size_t>(r.target.Height) *
                              static_cast<std::size_t>(r.channels));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// One expanded pixel of `channels` bytes (grey, grey and alpha, red green blue, or those and
// alpha) drawn over the background.
void PutPixel(const png_byte* from, int channels, Rgb background, std::uint8_t* to) {
    switch (channels) {
    case 1:
        PutOver(to, from[0], from[0], from[0], 255, background);
        break;
    case 2:
        PutOver(to, from[0], from[0], from[0], from[1], background);
        break;
    case 3:
        PutOver(to, from[2], from[1], from[0], 255, background);
        break;
    default:
        PutOver(to, from[2], from[1], from[0], from[3], background);
        break;
    }
}

// The wanted pixels of a row of expanded pixels, `step` bytes apart from the first.
void PutExpanded(const Reading& r, const png_byte* from, std::size_t step, std::uint8_t* to) {
    for (int x = 0; x < r.target.Width; ++x, from += step, to += 3)
        PutPixel(from, r.channels, r.background, to);
}

// The wanted pixels of a stored row, expanded one at a time.
void PutStored(const Reading& r, std::uint8_t* to) {
    png_byte pixel[4];
    for (int x = 0; x < r.target.Width; ++x, to += 3) {
        ExpandPixel(r.stored, r.row.data(), r.target.Column(x), pixel);
        PutPixel(pixel, r.channels, r.background, to);
    }
}

bool HandRow(Reading& r, int y) {
    if (!r.stored.Expanded())
        return HandRows(*r.sink, y, 1, [&](int, std::uint8_t* to) { PutStored(r, to); });
    const auto channels = static_cast<std::size_t>(r.channels);
    const png_byte* first = r.row.data() + channels * static_cast<std::size_t>(r.target.Column(0));
    return HandRows(*r.sink, y, 1, [&](int, std::uint8_t* to) {
        PutExpanded(r, first, channels * static_cast<std::size_t>(r.target.Step), to);
    });
}

// Keeps the pixels of pass `pass` that row `y` brings and the target wants.
void Gather(Reading& r, const Pass& pass, int y) {
    const int out = r.target.OutputRow(y);
    if (out < 0 || y % pass.YStep != pass.Y)
        return;
    const auto channels = static_cast<std::size_t>(r.channels);
    png_byte* to = r.gathered.data() + channels * static_cast<std::size_t>(r.target.Width) *
                                           static_cast<std::size_t>(out);
    for (int x = 0; x < r.target.Width; ++x) {
        const int column = r.target.Column(x);
        if (column % pass.XStep == pass.X)
            ExpandPixel(r.stored, r.row.data(), column,
                        to + channels * static_cast<std::size_t>(x));
    }
}

bool HandGathered(Reading& r) {
    const auto channels = static_cast<std::size_t>(r.channels);
    const std::size_t rowBytes = channels * static_cast<std::size_t>(r.target.Width);
    return HandRows(*r.sink, 0, r.target.Height, [&](int y, std::uint8_t* to) {
        PutExpanded(r, r.gathered.data() + rowBytes * static_cast<std::size_t>(y), channels, to);
    });
}

// What the file's header, palette and transparency say of its stored pixels.
bool Describe(png_structp png, png_infop info, int depth, int colour, Stored& f) {
    f.colour = colour;
    f.depth = depth;
    f.samples = png_get_channels(png, info);
    if (f.samples < 1 || f.samples > 4)
        return false;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p key = nullptr;
    const bool transparency = png_get_tRNS(png, info, &alphas, &alphaCount, &key) != 0;
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &entries, &count) || !entries)
            return false;
        for (std::size_t i = 0; i < 256; ++i)
            f.palette[4 * i + 3] = 255;
        for (int i = 0; i < std::min(count, 256); ++i) {
            const auto at = 4 * static_cast<std::size_t>(i);
            f.palette[at] = entries[i].red;
            f.palette[at + 1] = entries[i].green;
            f.palette[at + 2] = entries[i].blue;
        }
        for (int i = 0; transparency && alphas && i < std::min(alphaCount, count); ++i)
            f.palette[4 * static_cast<std::size_t>(i) + 3] = alphas[i];
    } else if (transparency && key &&
               (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_RGB)) {
        f.keyed = true;
        if (colour == PNG_COLOR_TYPE_GRAY)
            f.key = {key->gray, 0, 0};
        else
            f.key = {key->red, key->green, key->blue};
    }
    return true;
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
    if (!Inside(r->target.Region, r->size))
        return false;
    // The rows come as stored; the wanted pixels become 8-bit grey or red, green, blue, with
    // alpha where the file has any (ExpandPixel): palettes, greys of any depth and 16-bit
    // channels, a transparent entry (tRNS) as alpha. No gamma is applied: the pixels are the
    // file's.
    if (!Describe(png, info, depth, colour, r->stored))
        return false;
    r->channels = r->stored.Channels();
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const bool interlaced = passes > 1;
    if (!Prepare(*r, png_get_rowbytes(png, info), interlaced))
        return false;
    // Rows above the part are decoded and passed by; those below it are never read (the
    // chunks' checksums were checked when the file was opened).
    if (!interlaced) {
        for (int y = 0; y <= r->target.LastRow(); ++y) {
            const int out = r->target.OutputRow(y);
            // A row that gives nothing is decompressed and unfiltered (the next row may need
            // it), but not copied out.
            png_read_row(png, out >= 0 ? r->row.data() : nullptr, nullptr);
            if (out >= 0 && !HandRow(*r, out))
                return false;
        }
        return true;
    }
    // Each pass writes its own pixels of its rows into the row given, at their places.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < static_cast<int>(height); ++y) {
            png_read_row(png, r->row.data(), nullptr);
            Gather(*r, Adam7[pass], y);
        }
    return HandGathered(*r);
}

bool ReadWith(Reading& reading) {
    const Reader reader(reading);
    return reader.Info() && Run(reader.Png(), reader.Info(), &reading);
}

// The file's chunks, each a length, a type, its data and a checksum, up to the end chunk, every
// checksum right: a file cut off or damaged anywhere gives nothing for every part, whichever
// rows that part needs. Read through in pieces, none of it kept.
bool ChunksComplete(const PictureFile& file) {
    decoding::FileReader in(file, Signature.size());
    std::vector<std::uint8_t> piece(std::size_t{64} << 10);
    while (true) {
        std::uint8_t header[8];
        if (!in.Take(header, sizeof header))
            return false;
        const std::uint32_t length = std::uint32_t{header[0]} << 24 |
                                     std::uint32_t{header[1]} << 16 |
                                     std::uint32_t{header[2]} << 8 | header[3];
        if (length > 0x7FFFFFFFu)
            return false;
        uLong crc = crc32(crc32(0, nullptr, 0), header + 4, 4);
        for (std::uint32_t left = length; left > 0;) {
            const auto count =
                static_cast<std::uint32_t>(std::min<std::size_t>(left, piece.size()));
            if (!in.Take(piece.data(), count))
                return false;
            crc = crc32(crc, piece.data(), count);
            left -= count;
        }
        std::uint8_t stored[4];
        if (!in.Take(stored, sizeof stored) ||
            crc != (std::uint32_t{stored[0]} << 24 | std::uint32_t{stored[1]} << 16 |
                    std::uint32_t{stored[2]} << 8 | stored[3]))
            return false;
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            return true;
    }
}

class PngDecoder final : public decoding::KeepingDecoder {
public:
    PngDecoder(std::unique_ptr<PictureFile> file, PictureSize size, bool complete)
        : KeepingDecoder(size), file_(std::move(file)), complete_(complete) {}

private:
    bool DecodeTarget(const decoding::Target& target, RowSink& sink) override {
        if (!complete_)
            return false;
        Reading reading(*file_);
        reading.pixels = true;
        reading.target = target;
        reading.sink = &sink;
        reading.background = Background();
        return ReadWith(reading) && reading.size == Size();
    }

    std::unique_ptr<PictureFile> file_;
    bool complete_;
};

} // namespace

bool LooksLikePng(std::string_view bytes) {
    return bytes.starts_with(Signature);
}

std::optional<Picture> Open(std::unique_ptr<PictureFile> file) {
    Reading reading(*file);
    if (!ReadWith(reading))
        return std::nullopt;
    // The bytes held are let go first: the chunks are read through in pieces.
    file->LetGoOfBytes();
    const bool complete = ChunksComplete(*file);
    return Picture(reading.size, Orientation::AsStored,
                   std::make_unique<PngDecoder>(std::move(file), reading.size, complete));
}

} // namespace varonel::formats::png
