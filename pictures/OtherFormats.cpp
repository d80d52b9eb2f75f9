#include "pictures/OtherFormats.h"

#include <cstring>
#include <utility>

namespace varonel::formats {
namespace {

// The file's bytes are held in memory: each part is decoded from them whole (these formats
// are read from their start to their end), drawn over the background and handed on.
class OtherDecoder final : public PictureDecoder {
public:
    OtherDecoder(std::unique_ptr<PictureFile> file, const Decoder& decoder)
        : file_(std::move(file)), decoder_(decoder) {}

    bool Decode(PictureRect region, RowSink& sink) override {
        auto part = decoder_.DecodeRegion(file_->Bytes(), region);
        if (!part)
            return false;
        part->Flatten(background_);
        return HandRows(sink, 0, region.Height, [&](int y, std::uint8_t* to) {
            std::memcpy(to, part->Row(y), 3 * static_cast<std::size_t>(region.Width));
        });
    }
    std::optional<PictureSize> ReducedSize(int) const override { return std::nullopt; }
    bool DecodeReduced(int, RowSink&) override { return false; }
    void SetBackground(Rgb colour) override { background_ = colour; }

private:
    std::unique_ptr<PictureFile> file_;
    const Decoder& decoder_;
    Rgb background_;
};

} // namespace

std::optional<Picture> OpenOther(std::unique_ptr<PictureFile> file) {
    const Decoder* decoder = DecoderFor(file->Bytes());
    if (!decoder)
        return std::nullopt;
    const auto size = decoder->Measure(file->Bytes());
    if (!size)
        return std::nullopt;
    return Picture(*size, Orientation::AsStored,
                   std::make_unique<OtherDecoder>(std::move(file), *decoder));
}

std::optional<Image> Decoder::Decode(std::string_view bytes) const {
    const auto size = Measure(bytes);
    if (!size)
        return std::nullopt;
    return DecodeRegion(bytes, {0, 0, size->Width, size->Height});
}

const Decoder* DecoderFor(std::string_view bytes) {
    static constexpr Decoder Png{png::Measure, png::DecodeRegion};
    static constexpr Decoder Gif{gif::Measure, gif::DecodeRegion};
    static constexpr Decoder Tiff{tiff::Measure, tiff::DecodeRegion};
    if (png::LooksLikePng(bytes))
        return &Png;
    if (gif::LooksLikeGif(bytes))
        return &Gif;
    if (tiff::LooksLikeTiff(bytes))
        return &Tiff;
    return nullptr;
}

std::optional<Image> AllocateRegion(PictureRect region, bool alpha) {
    auto image = Image::Allocate(static_cast<std::uint64_t>(region.Width),
                                 static_cast<std::uint64_t>(region.Height));
    if (!image || (alpha && !image->AddAlpha()))
        return std::nullopt;
    image->ClearPadding();
    return image;
}

} // namespace varonel::formats
