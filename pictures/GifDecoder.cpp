#include "pictures/DecodeTarget.h"
#include "pictures/OtherFormats.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <new>
#include <utility>
#include <vector>

namespace varonel::formats::gif {
namespace {

int ReadBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* in = static_cast<decoding::FileReader*>(gif->UserData);
    return static_cast<int>(in->TakeUpTo(data, static_cast<std::size_t>(std::max(length, 0))));
}

class GifFile {
public:
    explicit GifFile(decoding::FileReader& in) {
        int error = 0;
        gif_ = DGifOpen(&in, ReadBytes, &error);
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

// The frame's data after its code size, which giflib reads with the descriptor: sub-blocks,
// each a length byte and that many bytes, ended by a zero length. A file that ends before that
// end gives nothing for every part, whichever rows that part needs.
bool DataComplete(decoding::FileReader& in, std::uint64_t fileSize) {
    std::uint8_t length = 0;
    while (in.Byte(length)) {
        if (length == 0)
            return true;
        in.Skip(length);
        if (in.Position() > fileSize)
            return false;
    }
    return false;
}

// The wanted pixels of one row of palette indices, drawn over the background where the entry
// is the transparent one. An index past the palette is black.
void PutRow(const Frame& frame, const decoding::Target& t, const GifPixelType* line, Rgb background,
            std::uint8_t* to) {
    const ColorMapObject& map = *frame.colours;
    for (int x = 0; x < t.Width; ++x, to += 3) {
        const int index = line[t.Column(x)];
        if (index == frame.transparent) {
            PutOver(to, 0, 0, 0, 0, background);
            continue;
        }
        const GifColorType c = index < map.ColorCount ? map.Colors[index] : GifColorType{0, 0, 0};
        to[0] = c.Blue;
        to[1] = c.Green;
        to[2] = c.Red;
    }
}

// The rows in the order an interlaced frame stores them: every eighth row from 0, every eighth
// from 4, every fourth from 2, every second from 1.
template <typename Visit>
bool InterlacedRows(int height, Visit visit) {
    constexpr int Starts[] = {0, 4, 2, 1};
    constexpr int Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Starts[pass]; y < height; y += Steps[pass])
            if (!visit(y))
                return false;
    return true;
}

bool DecodeFrame(GifFileType* gif, const Frame& frame, const decoding::Target& t, Rgb background,
                 RowSink& sink) {
    std::vector<GifPixelType> line;
    try {
        line.resize(static_cast<std::size_t>(frame.width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Every row of the frame is decoded, so that a frame damaged anywhere gives nothing for
    // every part; the rows outside the part are passed by.
    if (!frame.interlaced) {
        for (int y = 0; y < frame.height; ++y) {
            if (DGifGetLine(gif, line.data(), frame.width) == GIF_ERROR)
                return false;
            const int out = t.OutputRow(y);
            if (out >= 0 && !HandRows(sink, out, 1, [&](int, std::uint8_t* to) {
                    PutRow(frame, t, line.data(), background, to);
                }))
                return false;
        }
        return true;
    }
    // The wanted rows come in four passes: they are gathered, then handed on.
    auto gathered = decoding::TargetImage(t);
    if (!gathered)
        return false;
    const bool read = InterlacedRows(frame.height, [&](int y) {
        if (DGifGetLine(gif, line.data(), frame.width) == GIF_ERROR)
            return false;
        if (const int out = t.OutputRow(y); out >= 0)
            PutRow(frame, t, line.data(), background, gathered->Row(out));
        return true;
    });
    return read && decoding::HandImage(*gathered, sink);
}

class GifDecoder final : public decoding::KeepingDecoder {
public:
    GifDecoder(std::unique_ptr<PictureFile> file, PictureSize size, bool complete)
        : KeepingDecoder(size), file_(std::move(file)), complete_(complete) {}

private:
    bool DecodeTarget(const decoding::Target& target, RowSink& sink) override {
        if (!complete_)
            return false;
        decoding::FileReader in(*file_);
        const GifFile file(in);
        if (!file.Get())
            return false;
        const auto frame = FirstFrame(file.Get());
        return frame && PictureSize{frame->width, frame->height} == Size() &&
               DecodeFrame(file.Get(), *frame, target, Background(), sink);
    }

    std::unique_ptr<PictureFile> file_;
    bool complete_;
};

} // namespace

bool LooksLikeGif(std::string_view bytes) {
    return bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
}

std::optional<Picture> Open(std::unique_ptr<PictureFile> file) {
    std::optional<PictureSize> size;
    bool complete = false;
    {
        decoding::FileReader in(*file);
        const GifFile gif(in);
        if (!gif.Get())
            return std::nullopt;
        const auto frame = FirstFrame(gif.Get());
        if (!frame)
            return std::nullopt;
        size = PictureSize{frame->width, frame->height};
        complete = DataComplete(in, file->Size());
    }
    // From here on the decoder reads the file in pieces.
    file->LetGoOfBytes();
    return Picture(*size, Orientation::AsStored,
                   std::make_unique<GifDecoder>(std::move(file), *size, complete));
}

} // namespace varonel::formats::gif
