#include "pictures/BmpFile.h"

#include "pictures/DecodeTarget.h"
#include "pictures/PictureDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace varonel::bmp {
namespace {

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t Get16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

} // namespace

std::uint64_t FileSize(PictureSize size) {
    return HeaderBytes +
           std::uint64_t{Image::StrideOf(size.Width)} * static_cast<std::uint64_t>(size.Height);
}

std::array<std::uint8_t, HeaderBytes> Header(PictureSize size) {
    std::array<std::uint8_t, HeaderBytes> h{};
    const std::uint64_t pixels = FileSize(size) - HeaderBytes;
    h[0] = 'B';
    h[1] = 'M';
    Put32(&h[2], static_cast<std::uint32_t>(HeaderBytes + pixels));
    Put32(&h[10], HeaderBytes);
    Put32(&h[14], 40);
    Put32(&h[18], static_cast<std::uint32_t>(size.Width));
    Put32(&h[22], static_cast<std::uint32_t>(size.Height));
    Put16(&h[26], 1);
    Put16(&h[28], 24);
    Put32(&h[30], 0); // BI_RGB
    Put32(&h[34], static_cast<std::uint32_t>(pixels));
    Put32(&h[38], 2835); // 72 dots per inch
    Put32(&h[42], 2835);
    return h;
}

bool Write(const Image& image, const Sink& sink) {
    constexpr std::size_t ChunkBytes = std::size_t{1} << 20;
    const auto header = Header(image);
    std::vector<std::uint8_t> chunk;
    chunk.reserve(ChunkBytes + image.Stride());
    chunk.insert(chunk.end(), header.begin(), header.end());
    for (int y = image.Height() - 1; y >= 0; --y) {
        chunk.insert(chunk.end(), image.Row(y), image.Row(y) + image.Stride());
        if (chunk.size() >= ChunkBytes) {
            if (!sink(chunk.data(), chunk.size()))
                return false;
            chunk.clear();
        }
    }
    return chunk.empty() || sink(chunk.data(), chunk.size());
}

bool WriteDecoded(Picture& picture, PictureRect region, const PlacedSink& sink) {
    const PictureSize size{region.Width, region.Height};
    const auto header = Header(size);
    if (!Inside(region, picture.Size()) || !sink(0, header.data(), header.size()))
        return false;
    const std::uint64_t stride = Image::StrideOf(size.Width);
    return picture.ReadBands(region, [&](const Band& band) {
        const std::uint64_t below = static_cast<std::uint64_t>(size.Height - band.Top - band.Rows);
        return sink(HeaderBytes + below * stride, band.Bytes,
                    static_cast<std::size_t>(stride) * static_cast<std::size_t>(band.Rows));
    });
}

bool WritePlaced(PictureSize size, const PlacedRows& rows, const PlacedSink& sink) {
    const auto header = Header(size);
    return sink(0, header.data(), header.size()) && rows(sink);
}

namespace {

constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t Rle8 = 1;
constexpr std::uint32_t Rle4 = 2;
constexpr std::uint32_t BitFields = 3;
constexpr std::uint32_t AlphaBitFields = 6;
constexpr std::size_t FileHeader = 14;

// One colour channel of a pixel of 16 or 32 bits: where its bits are, and how to widen them to
// eight.
struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;

    static Channel Of(std::uint32_t mask) {
        Channel c;
        c.Mask = mask;
        if (mask == 0)
            return c;
        while (((mask >> c.Shift) & 1) == 0)
            ++c.Shift;
        c.Max = mask >> c.Shift;
        return c;
    }
    std::uint8_t Get(std::uint32_t pixel) const {
        if (Max == 0)
            return 0;
        const std::uint64_t v = (pixel & Mask) >> Shift;
        return static_cast<std::uint8_t>((v * 255 + Max / 2) / Max);
    }
};

// What the headers say, once they pass every check Decode makes before the pixels.
struct Layout {
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int Bits = 0;
    std::uint32_t Compression = Uncompressed;
    std::size_t Stride = 0;
    std::uint64_t Offset = 0;
    std::uint64_t FileSize = 0;
    std::vector<Rgb> Palette; // for 1, 4 and 8 bits
    Channel Red, Green, Blue; // for 16 and 32 bits

    bool Rle() const { return Compression == Rle8 || Compression == Rle4; }
};

bool SupportedDepth(int bits, std::uint32_t compression) {
    switch (compression) {
    case Uncompressed:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Rle8:
        return bits == 8;
    case Rle4:
        return bits == 4;
    case BitFields:
    case AlphaBitFields:
        return bits == 16 || bits == 32;
    default:
        return false; // embedded JPEG or PNG, OS/2's Huffman and RLE24
    }
}

// The headers of every form the reader decodes: the 12-byte OS/2 header and BITMAPINFOHEADER
// and its successors, uncompressed at 1, 4, 8, 16, 24 and 32 bits, RLE4, RLE8 and bit fields.
// `b` is the file's beginning (its headers and palette at least, where the file has them), of a
// file of `fileSize` bytes.
std::optional<Layout> Read(std::string_view b, std::uint64_t fileSize) {
    if (b.size() < FileHeader + 12 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const std::uint32_t infoSize = Get32(b, 14);
    Layout layout;
    layout.FileSize = fileSize;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::size_t paletteEntry = 4;
    if (infoSize == 12) {
        width = Get16(b, 18);
        height = Get16(b, 20);
        layout.Bits = Get16(b, 24);
        paletteEntry = 3;
    } else if (infoSize >= 40 && b.size() >= FileHeader + 40) {
        width = static_cast<std::int32_t>(Get32(b, 18));
        height = static_cast<std::int32_t>(Get32(b, 22));
        layout.Bits = Get16(b, 28);
        layout.Compression = Get32(b, 30);
        // OS/2's 64-byte header gives 3 and 4 other meanings.
        if (infoSize == 64 && layout.Compression >= BitFields)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!SupportedDepth(layout.Bits, layout.Compression))
        return std::nullopt;
    layout.TopDown = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || (layout.TopDown && layout.Rle()) ||
        !Image::CanHold(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return std::nullopt;
    layout.Width = static_cast<int>(width);
    layout.Height = static_cast<int>(height);
    layout.Stride =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.Bits) + 31) / 32 * 4;
    layout.Offset = Get32(b, 10);
    std::size_t after = FileHeader + infoSize; // the masks or the palette follow the header
    if (layout.Bits == 16 || layout.Bits == 32) {
        std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (layout.Bits == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
        if (layout.Compression == BitFields || layout.Compression == AlphaBitFields) {
            // Inside the header from its 52-byte form on, else right after it.
            const std::size_t at = infoSize >= 52 ? FileHeader + 40 : after;
            if (b.size() < at + 12)
                return std::nullopt;
            for (int i = 0; i < 3; ++i)
                masks[i] = Get32(b, at + 4 * static_cast<std::size_t>(i));
            if (infoSize < 52)
                after += layout.Compression == AlphaBitFields ? 16 : 12;
        }
        layout.Red = Channel::Of(masks[0]);
        layout.Green = Channel::Of(masks[1]);
        layout.Blue = Channel::Of(masks[2]);
    }
    if (layout.Bits <= 8) {
        std::size_t count = std::size_t{1} << layout.Bits;
        if (infoSize >= 40 && Get32(b, 46) != 0)
            count = std::min<std::size_t>(count, Get32(b, 46));
        // A palette that runs into the pixels or past the file's end is cut there.
        const std::size_t end = std::min<std::size_t>(
            b.size(), layout.Offset >= after ? static_cast<std::size_t>(layout.Offset) : b.size());
        count = std::min(count, end > after ? (end - after) / paletteEntry : 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = after + paletteEntry * i;
            layout.Palette.push_back({static_cast<std::uint8_t>(b[at + 2]),
                                      static_cast<std::uint8_t>(b[at + 1]),
                                      static_cast<std::uint8_t>(b[at])});
        }
    }
    // Uncompressed rows are checked for every region alike, so that a file cut short gives
    // nothing whichever part of it is asked for; compressed ones are checked as they are read.
    if (layout.Offset > fileSize ||
        (!layout.Rle() &&
         (fileSize - layout.Offset) / layout.Stride < static_cast<std::uint64_t>(layout.Height)))
        return std::nullopt;
    return layout;
}

Rgb PaletteColour(const Layout& layout, unsigned index) {
    return index < layout.Palette.size() ? layout.Palette[index] : Rgb{};
}

void Put(std::uint8_t* to, Rgb c) {
    to[0] = c.B;
    to[1] = c.G;
    to[2] = c.R;
}

// The pixel at column `x` of a row whose bytes start at pixel column `first` (at a byte
// boundary of it, for depths below 8).
Rgb PixelOf(const Layout& l, const std::uint8_t* row, int first, int x) {
    const auto at = static_cast<std::size_t>(x - first);
    switch (l.Bits) {
    case 1:
        return PaletteColour(l, (row[at / 8] >> (7 - at % 8)) & 1u);
    case 4:
        return PaletteColour(l, (row[at / 2] >> (at % 2 ? 0 : 4)) & 15u);
    case 8:
        return PaletteColour(l, row[at]);
    case 16: {
        const std::uint32_t p = row[2 * at] | (std::uint32_t{row[2 * at + 1]} << 8);
        return {l.Red.Get(p), l.Green.Get(p), l.Blue.Get(p)};
    }
    case 24:
        return {row[3 * at + 2], row[3 * at + 1], row[3 * at]};
    default: {
        const std::uint8_t* p = row + 4 * at;
        const std::uint32_t v = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                (std::uint32_t{p[3]} << 24);
        return {l.Red.Get(v), l.Green.Get(v), l.Blue.Get(v)};
    }
    }
}

// Uncompressed rows, read straight from their places in the file, top-down.
bool ReadRows(const PictureFile& file, const Layout& l, const decoding::Target& t, RowSink& sink) {
    // The bytes of the columns wanted, from the byte that holds the first.
    const int first = t.Column(0);
    const int last = t.Column(t.Width - 1);
    const int firstAligned = l.Bits < 8 ? first / (8 / l.Bits) * (8 / l.Bits) : first;
    const std::size_t from =
        static_cast<std::size_t>(firstAligned) * static_cast<std::size_t>(l.Bits) / 8;
    const std::size_t to =
        (static_cast<std::size_t>(last + 1) * static_cast<std::size_t>(l.Bits) + 7) / 8;
    std::vector<std::uint8_t> bytes(to - from);
    const bool plain = l.Bits == 24 && t.Step == 1;
    for (int y = 0; y < t.Height;) {
        std::uint8_t* places[16];
        const int placed = sink.Place(y, std::min(16, t.Height - y), places);
        for (int i = 0; i < placed; ++i) {
            const int row = t.Region.Y + (y + i) * t.Step;
            const int fileRow = l.TopDown ? row : l.Height - 1 - row;
            const std::uint64_t at =
                l.Offset + l.Stride * static_cast<std::uint64_t>(fileRow) + from;
            std::uint8_t* into = plain ? places[i] : bytes.data();
            for (std::size_t got = 0; got < bytes.size();) {
                const std::size_t n = file.Read(at + got, into + got, bytes.size() - got);
                if (n == 0)
                    return false; // the file was cut short or cannot be read any more
                got += n;
            }
            if (!plain)
                for (int x = 0; x < t.Width; ++x)
                    Put(places[i] + 3 * static_cast<std::size_t>(x),
                        PixelOf(l, bytes.data(), firstAligned, t.Column(x)));
        }
        if (!sink.Filled(y, placed))
            return false;
        y += placed;
    }
    return true;
}

// RLE4 and RLE8: runs of one index (or two alternating, for RLE4), literal runs, and escapes
// that end a row, end the picture or move on by a delta. Pixels never set stay black. Decoded
// from the first byte to the end marker whatever part is wanted, so that a file cut short gives
// nothing for every part.
class RleRows {
public:
    RleRows(const Layout& l, const decoding::Target& t, Image& out) : l_(l), t_(t), out_(out) {}

    bool Decode(decoding::FileReader& in) {
        const bool four = l_.Compression == Rle4;
        std::uint8_t pair[2];
        std::uint8_t literal[256];
        while (true) {
            if (!in.Take(pair, 2))
                return y_ >= l_.Height; // every row was set; the end marker is missing
            if (pair[0] > 0) {
                // A run: pair[0] pixels of pair[1] (RLE4: its two indices in turn).
                for (int i = 0; i < pair[0]; ++i)
                    Set(four ? (i % 2 ? pair[1] & 15u : pair[1] >> 4) : pair[1]);
                continue;
            }
            switch (pair[1]) {
            case 0: // end of the row
                x_ = 0;
                ++y_;
                break;
            case 1: // end of the picture
                return true;
            case 2: { // move right and up
                std::uint8_t delta[2];
                if (!in.Take(delta, 2))
                    return false;
                x_ += delta[0];
                y_ += delta[1];
                break;
            }
            default: { // pair[1] pixels as they are, padded to a whole 16-bit word
                const int count = pair[1];
                const std::size_t bytes = four ? (static_cast<std::size_t>(count) + 1) / 2
                                               : static_cast<std::size_t>(count);
                if (!in.Take(literal, (bytes + 1) & ~std::size_t{1}))
                    return false;
                for (int i = 0; i < count; ++i)
                    Set(four ? (i % 2 ? literal[i / 2] & 15u : literal[i / 2] >> 4) : literal[i]);
                break;
            }
            }
        }
    }

private:
    // The next pixel of the row, from the bottom row up.
    void Set(unsigned index) {
        const int x = x_++;
        if (y_ >= l_.Height || x >= l_.Width)
            return;
        const int row = t_.OutputRow(l_.Height - 1 - y_);
        if (row < 0)
            return;
        const int from = x - t_.Region.X;
        if (from < 0 || from % t_.Step != 0 || from / t_.Step >= t_.Width)
            return;
        Put(out_.Row(row) + 3 * static_cast<std::size_t>(from / t_.Step), PaletteColour(l_, index));
    }

    const Layout& l_;
    const decoding::Target& t_;
    Image& out_;
    int x_ = 0;
    int y_ = 0; // counted from the bottom row
};

bool DecodeRows(const PictureFile& file, const Layout& l, const decoding::Target& t,
                RowSink& sink) {
    if (!l.Rle())
        return ReadRows(file, l, t, sink);
    // The rows come from the bottom up: the wanted ones are gathered first.
    auto out = decoding::TargetImage(t);
    if (!out)
        return false;
    decoding::FileReader in(file, l.Offset);
    RleRows rows(l, t, *out);
    return rows.Decode(in) && decoding::HandImage(*out, sink);
}

// A BMP carries no transparency: the background it is given is never drawn.
class BmpDecoder final : public decoding::KeepingDecoder {
public:
    BmpDecoder(std::unique_ptr<PictureFile> file, Layout layout)
        : KeepingDecoder({layout.Width, layout.Height}), file_(std::move(file)),
          layout_(std::move(layout)) {}

private:
    bool DecodeTarget(const decoding::Target& target, RowSink& sink) override {
        return DecodeRows(*file_, layout_, target, sink);
    }

    std::unique_ptr<PictureFile> file_;
    Layout layout_;
};

std::optional<Image> DecodeBytes(std::string_view b, const Layout& layout, PictureRect r) {
    auto image =
        Image::Allocate(static_cast<std::uint64_t>(r.Width), static_cast<std::uint64_t>(r.Height));
    if (!image)
        return std::nullopt;
    image->ClearPadding();
    ImageRows rows(*image);
    const BytesFile file(b);
    if (!DecodeRows(file, layout, decoding::Target::Part(r), rows))
        return std::nullopt;
    return image;
}

} // namespace

std::optional<Image> Decode(std::string_view b) {
    const auto layout = Read(b, b.size());
    if (!layout)
        return std::nullopt;
    return DecodeBytes(b, *layout, {0, 0, layout->Width, layout->Height});
}

std::optional<PictureSize> Measure(std::string_view b) {
    const auto layout = Read(b, b.size());
    if (!layout)
        return std::nullopt;
    return PictureSize{layout->Width, layout->Height};
}

std::optional<PictureSize> ClaimedSize(std::string_view b) {
    return ClaimedSize(b, b.size());
}

std::optional<PictureSize> ClaimedSize(std::string_view b, std::uint64_t fileSize) {
    if (b.size() < FileHeader + 12 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const std::uint32_t infoSize = Get32(b, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) { // OS/2 1.x: unsigned 16-bit sizes, never compressed
        width = Get16(b, 18);
        height = Get16(b, 20);
        bits = Get16(b, 24);
    } else if (infoSize >= 16 && b.size() >= FileHeader + std::min<std::uint32_t>(infoSize, 40)) {
        width = static_cast<std::int32_t>(Get32(b, 18));
        height = static_cast<std::int32_t>(Get32(b, 22)); // negative: stored top-down
        bits = Get16(b, 28);
        compression = infoSize >= 20 ? Get32(b, 30) : 0;
    } else {
        return std::nullopt;
    }
    height = height < 0 ? -height : height;
    if (width <= 0 ||
        !Image::CanHold(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return std::nullopt;
    // Uncompressed rows (and bit fields, but not OS/2's 1-D Huffman, which shares the code) take
    // a known room; compressed ones may legitimately end early and leave the rest blank.
    const bool plain = compression == Uncompressed ||
                       (compression == BitFields && infoSize != 64 && infoSize >= 40);
    if (plain && bits > 0 && bits <= 32) {
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        const std::uint64_t afterFileHeader = fileSize - FileHeader;
        const std::uint64_t room =
            afterFileHeader - std::min<std::uint64_t>(infoSize, afterFileHeader);
        if (stride * static_cast<std::uint64_t>(height) > room)
            return std::nullopt;
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Image> DecodeRegion(std::string_view b, PictureRect r) {
    const auto layout = Read(b, b.size());
    if (!layout || !Inside(r, {layout->Width, layout->Height}))
        return std::nullopt;
    return DecodeBytes(b, *layout, r);
}

std::optional<Picture> Open(std::unique_ptr<PictureFile> file) {
    auto layout = Read(file->Bytes(), file->Size());
    if (!layout)
        return std::nullopt;
    const PictureSize size{layout->Width, layout->Height};
    // From here on the decoder reads the file in pieces.
    file->LetGoOfBytes();
    return Picture(size, Orientation::AsStored,
                   std::make_unique<BmpDecoder>(std::move(file), std::move(*layout)));
}

} // namespace varonel::bmp
