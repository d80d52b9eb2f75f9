#include "pictures/DecodeTarget.h"
#include "pictures/OtherFormats.h"

#include <algorithm>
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
    int channels = 0;
    std::vector<png_byte> row;      // one whole row as libpng hands it over
    std::vector<png_byte> gathered; // the wanted pixels of an interlaced picture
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
        // The stream's own checksum (Adler-32) is not computed. It covers the decompressed
        // bytes and is compared only at the stream's end, which a part above the last row never
        // reaches, yet zlib would sum every byte on the way there: about an eighth of the time.
        // What it would catch is caught already: every chunk's CRC-32, over the compressed bytes,
        // was checked when the file was opened (ChunksComplete), and a stream that does not
        // decompress, or ends before the last row, still fails in inflate and libpng.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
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

// The wanted pixels of a row of `channels` bytes a pixel (grey, grey and alpha, red green blue,
// or those and alpha), `step` bytes apart from the first, drawn over the background. Only these
// pixels are turned into blue, green, red: libpng hands over every row as the file has it.
void PutRow(const Reading& r, const png_byte* from, std::size_t step, std::uint8_t* to) {
    for (int x = 0; x < r.target.Width; ++x, from += step, to += 3)
        switch (r.channels) {
        case 1:
            PutOver(to, from[0], from[0], from[0], 255, r.background);
            break;
        case 2:
            PutOver(to, from[0], from[0], from[0], from[1], r.background);
            break;
        case 3:
            PutOver(to, from[2], from[1], from[0], 255, r.background);
            break;
        default:
            PutOver(to, from[2], from[1], from[0], from[3], r.background);
            break;
        }
}

bool HandRow(Reading& r, int y) {
    const auto channels = static_cast<std::size_t>(r.channels);
    const png_byte* first = r.row.data() + channels * static_cast<std::size_t>(r.target.Column(0));
    return HandRows(*r.sink, y, 1, [&](int, std::uint8_t* to) {
        PutRow(r, first, channels * static_cast<std::size_t>(r.target.Step), to);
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
            std::memcpy(to + channels * static_cast<std::size_t>(x),
                        r.row.data() + channels * static_cast<std::size_t>(column), channels);
    }
}

bool HandGathered(Reading& r) {
    const auto channels = static_cast<std::size_t>(r.channels);
    const std::size_t rowBytes = channels * static_cast<std::size_t>(r.target.Width);
    return HandRows(*r.sink, 0, r.target.Height, [&](int y, std::uint8_t* to) {
        PutRow(r, r.gathered.data() + rowBytes * static_cast<std::size_t>(y), channels, to);
    });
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
    // Everything becomes 8-bit grey or red, green, blue, with alpha where the file has any:
    // palettes, greys of any depth and 16-bit channels, a transparent entry (tRNS) as alpha. No
    // gamma is applied: the pixels are the file's.
    png_set_expand(png);
    png_set_scale_16(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    r->channels = png_get_channels(png, info);
    if (r->channels < 1 || r->channels > 4)
        return false;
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

class PngDecoder final : public PictureDecoder {
public:
    PngDecoder(std::unique_ptr<PictureFile> file, PictureSize size, bool complete)
        : file_(std::move(file)), size_(size), complete_(complete) {}

    bool Decode(PictureRect region, RowSink& sink) override {
        return Run(decoding::Target::Part(region), sink);
    }
    std::optional<PictureSize> ReducedSize(int denominator) const override {
        return decoding::Target::ReducedSize(size_, denominator);
    }
    bool DecodeReduced(int denominator, RowSink& sink) override {
        return Run(decoding::Target::Reduced(size_, denominator), sink);
    }
    void SetBackground(Rgb colour) override { background_ = colour; }

private:
    bool Run(const decoding::Target& target, RowSink& sink) {
        if (!complete_)
            return false;
        Reading reading(*file_);
        reading.pixels = true;
        reading.target = target;
        reading.sink = &sink;
        reading.background = background_;
        return ReadWith(reading) && reading.size == size_;
    }

    std::unique_ptr<PictureFile> file_;
    PictureSize size_;
    bool complete_;
    Rgb background_;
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
