#include "pictures/OtherFormats.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <new>
#include <vector>

namespace varonel::formats::gif {
namespace {

struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(length), source->bytes.size() - source->at);
    std::memcpy(data, source->bytes.data() + source->at, count);
    source->at += count;
    return static_cast<int>(count);
}

class GifFile {
public:
    explicit GifFile(Source& source) {
        int error = 0;
        gif_ = DGifOpen(&source, ReadBytes, &error);
    }
    ~GifFile() {
        if (gif_) {
            int error = 0;
            DGifCloseFile(gif_, &error);
        }
    }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    GifFileType* Get() const { return gif_; }

private:
    GifFileType* gif_ = nullptr;
};

// The first frame's descriptor, which the reading has reached, and its transparent palette
// entry: the graphic control block that comes before it says which, if any.
struct Frame {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    const ColorMapObject* colours = nullptr;
    int transparent = NO_TRANSPARENT_COLOR;
};

bool SkipExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

std::optional<Frame> FirstFrame(GifFileType* gif) {
    int transparent = NO_TRANSPARENT_COLOR;
    while (true) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return std::nullopt;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!SkipExtension(gif, transparent))
                return std::nullopt;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR)
            return std::nullopt; // the file ends without a frame, or is damaged
        const GifImageDesc& image = gif->Image;
        const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
        if (!colours || !Image::CanHold(static_cast<std::uint64_t>(std::max(image.Width, 0)),
                                        static_cast<std::uint64_t>(std::max(image.Height, 0))))
            return std::nullopt;
        return Frame{image.Width, image.Height, image.Interlace, colours, transparent};
    }
}

// The rows in the order the frame stores them: one after another, or in the four passes of an
// interlaced frame (every eighth row from 0, every eighth from 4, every fourth from 2, every
// second from 1).
std::vector<int> RowOrder(const Frame& frame) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(frame.height));
    if (!frame.interlaced) {
        for (int y = 0; y < frame.height; ++y)
            order.push_back(y);
        return order;
    }
    constexpr int Starts[] = {0, 4, 2, 1};
    constexpr int Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Starts[pass]; y < frame.height; y += Steps[pass])
            order.push_back(y);
    return order;
}

// The region's part of one row of palette indices. An index past the palette is black.
void Keep(const Frame& frame, const GifPixelType* line, PictureRect region, std::uint8_t* to,
          std::uint8_t* alpha) {
    const ColorMapObject& map = *frame.colours;
    for (int x = 0; x < region.Width; ++x, to += 3) {
        const int index = line[region.X + x];
        const GifColorType c = index < map.ColorCount ? map.Colors[index] : GifColorType{0, 0, 0};
        to[0] = c.Blue;
        to[1] = c.Green;
        to[2] = c.Red;
        if (alpha)
            alpha[x] = index == frame.transparent ? 0 : 255;
    }
}

std::optional<Image> DecodeFrame(GifFileType* gif, const Frame& frame, PictureRect region) {
    const bool transparency = frame.transparent != NO_TRANSPARENT_COLOR;
    auto image = AllocateRegion(region, transparency);
    if (!image)
        return std::nullopt;
    std::vector<GifPixelType> line;
    std::vector<int> order;
    try {
        line.resize(static_cast<std::size_t>(frame.width));
        order = RowOrder(frame);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // Every row is decoded, so that a frame cut short gives nothing; only the region's are kept.
    for (const int y : order) {
        if (DGifGetLine(gif, line.data(), frame.width) == GIF_ERROR)
            return std::nullopt;
        if (y >= region.Y && y < region.Y + region.Height)
            Keep(frame, line.data(), region, image->Row(y - region.Y),
                 transparency ? image->AlphaRow(y - region.Y) : nullptr);
    }
    return image;
}

} // namespace

bool LooksLikeGif(std::string_view bytes) {
    return bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
}

std::optional<PictureSize> Measure(std::string_view bytes) {
    Source source{bytes};
    const GifFile file(source);
    if (!file.Get())
        return std::nullopt;
    const auto frame = FirstFrame(file.Get());
    if (!frame)
        return std::nullopt;
    return PictureSize{frame->width, frame->height};
}

// The frames after the first are never read: a damaged later frame does not matter.
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region) {
    Source source{bytes};
    const GifFile file(source);
    if (!file.Get())
        return std::nullopt;
    const auto frame = FirstFrame(file.Get());
    if (!frame || !Inside(region, {frame->width, frame->height}))
        return std::nullopt;
    return DecodeFrame(file.Get(), *frame, region);
}

} // namespace varonel::formats::gif
