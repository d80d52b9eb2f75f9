#include "pictures/BmpFile.h"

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

namespace {

// What the headers say, once they pass every check Decode makes before the pixels.
struct Layout {
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    std::size_t BytesPerPixel = 0;
    std::size_t Stride = 0;
    std::uint32_t Offset = 0;
};

std::optional<Layout> Read(std::string_view b) {
    if (b.size() < HeaderBytes || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const std::uint32_t offset = Get32(b, 10);
    const std::uint32_t infoSize = Get32(b, 14);
    if (infoSize < 40)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(Get32(b, 18));
    const auto rawHeight = static_cast<std::int32_t>(Get32(b, 22));
    const std::uint16_t bits = Get16(b, 28);
    const std::uint32_t compression = Get32(b, 30);
    if (width <= 0 || rawHeight == 0 || rawHeight == std::numeric_limits<std::int32_t>::min() ||
        (bits != 24 && bits != 32) || compression != 0)
        return std::nullopt;
    Layout layout;
    layout.Width = width;
    layout.TopDown = rawHeight < 0;
    layout.Height = layout.TopDown ? -rawHeight : rawHeight;
    layout.BytesPerPixel = bits / 8u;
    layout.Stride = (static_cast<std::size_t>(width) * layout.BytesPerPixel + 3) & ~std::size_t{3};
    layout.Offset = offset;
    // Checked for every region alike, so that a file cut short gives nothing whichever part of
    // it is asked for.
    if (offset > b.size() ||
        (b.size() - offset) / layout.Stride < static_cast<std::size_t>(layout.Height) ||
        !Image::CanHold(static_cast<std::uint64_t>(layout.Width),
                        static_cast<std::uint64_t>(layout.Height)))
        return std::nullopt;
    return layout;
}

// Hands the rows of `r` to `sink`, the file's bytes as they are for 24 bits a pixel.
bool CopyRows(std::string_view b, const Layout& layout, PictureRect r, RowSink& sink) {
    const std::size_t bytes = 3 * static_cast<std::size_t>(r.Width);
    return HandRows(sink, 0, r.Height, [&](int y, std::uint8_t* to) {
        const int row = r.Y + y;
        const int fileRow = layout.TopDown ? row : layout.Height - 1 - row;
        const char* from = b.data() + layout.Offset +
                           layout.Stride * static_cast<std::size_t>(fileRow) +
                           layout.BytesPerPixel * static_cast<std::size_t>(r.X);
        if (layout.BytesPerPixel == 3) {
            std::memcpy(to, from, bytes);
            return;
        }
        for (int x = 0; x < r.Width; ++x)
            std::memcpy(to + 3 * static_cast<std::size_t>(x),
                        from + layout.BytesPerPixel * static_cast<std::size_t>(x), 3);
    });
}

class BmpDecoder final : public PictureDecoder {
public:
    BmpDecoder(std::unique_ptr<PictureFile> file, const Layout& layout)
        : file_(std::move(file)), layout_(layout) {}

    bool Decode(PictureRect region, RowSink& sink) override {
        return Inside(region, {layout_.Width, layout_.Height}) &&
               CopyRows(file_->Bytes(), layout_, region, sink);
    }
    std::optional<PictureSize> ReducedSize(int) const override { return std::nullopt; }
    bool DecodeReduced(int, RowSink&) override { return false; }

private:
    std::unique_ptr<PictureFile> file_;
    Layout layout_;
};

} // namespace

std::optional<Image> Decode(std::string_view b) {
    const auto layout = Read(b);
    if (!layout)
        return std::nullopt;
    auto image = Image::Allocate(static_cast<std::uint64_t>(layout->Width),
                                 static_cast<std::uint64_t>(layout->Height));
    if (!image)
        return std::nullopt;
    image->ClearPadding();
    ImageRows rows(*image);
    CopyRows(b, *layout, {0, 0, layout->Width, layout->Height}, rows);
    return image;
}

std::optional<PictureSize> Measure(std::string_view b) {
    const auto layout = Read(b);
    if (!layout)
        return std::nullopt;
    return PictureSize{layout->Width, layout->Height};
}

std::optional<PictureSize> ClaimedSize(std::string_view b) {
    constexpr std::size_t FileHeader = 14;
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
    constexpr std::uint32_t Uncompressed = 0;
    constexpr std::uint32_t BitFields = 3;
    const bool plain = compression == Uncompressed ||
                       (compression == BitFields && infoSize != 64 && infoSize >= 40);
    if (plain && bits > 0 && bits <= 32) {
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        const std::uint64_t afterFileHeader = b.size() - FileHeader;
        const std::uint64_t room =
            afterFileHeader - std::min<std::uint64_t>(infoSize, afterFileHeader);
        if (stride * static_cast<std::uint64_t>(height) > room)
            return std::nullopt;
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Image> DecodeRegion(std::string_view b, PictureRect r) {
    const auto layout = Read(b);
    if (!layout || !Inside(r, {layout->Width, layout->Height}))
        return std::nullopt;
    auto image =
        Image::Allocate(static_cast<std::uint64_t>(r.Width), static_cast<std::uint64_t>(r.Height));
    if (!image)
        return std::nullopt;
    image->ClearPadding();
    ImageRows rows(*image);
    CopyRows(b, *layout, r, rows);
    return image;
}

std::optional<Picture> Open(std::unique_ptr<PictureFile> file) {
    const auto layout = Read(file->Bytes());
    if (!layout)
        return std::nullopt;
    const PictureSize size{layout->Width, layout->Height};
    return Picture(size, Orientation::AsStored,
                   std::make_unique<BmpDecoder>(std::move(file), *layout));
}

} // namespace varonel::bmp
