#pragma once
// One opened picture file, as it is shown: upright. The file is opened once, its size read from
// its headers, and its decoder kept for whatever is then asked of it: the part a wallpaper
// shows, the whole picture shrunk for a preview, or rows for a BMP file band by band. Only the
// decoder sees the stored picture; a photo that the camera stored turned is turned back here,
// part by part (Orientation.h), so everything above works on the upright picture alone.

#include "pictures/Image.h"
#include "pictures/Orientation.h"
#include "pictures/PictureDecoder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace varonel {

// Rows of a picture in the order a bottom-up BMP file keeps them: `Rows` whole rows of the
// BMP's stride (padding zeroed), from row Top + Rows - 1 first up to row Top last. Those are
// the bytes the file holds at offset headers + (height - Top - Rows) * stride.
struct Band {
    int Top = 0;
    int Rows = 0;
    const std::uint8_t* Bytes = nullptr;
};
// Receives bands; false stops the decoding.
using BandSink = std::function<bool(const Band& band)>;

class Picture {
public:
    // `stored` is the picture's size as the file stores it, `orientation` how it stands
    // upright; `decoder` decodes the stored pixels.
    Picture(PictureSize stored, Orientation orientation, std::unique_ptr<PictureDecoder> decoder);

    // The size of the upright picture.
    PictureSize Size() const { return UprightSize(stored_, orientation_); }
    Orientation Turn() const { return orientation_; }

    // The colour a transparent picture is drawn over in every read from now on (black until it
    // is set): whoever shows the picture says what lies behind it.
    void SetBackground(Rgb colour) { decoder_->SetBackground(colour); }

    // For a file whose headers are sound but whose pixels no decoder is to see (cut off, or
    // holding what decoders refuse further on): it keeps its size, and every read gives nothing.
    void RefusePixels() { pixels_ = false; }
    bool HasPixels() const { return pixels_; }

    // The pixels of `region` of the upright picture, region-sized; only that part is decoded.
    // Nothing when `region` is empty or not wholly inside the picture, when the file turns out
    // damaged, or when memory runs out.
    std::optional<Image> Read(PictureRect region);
    std::optional<Image> Read() { return Read({0, 0, Size().Width, Size().Height}); }
    // `region` of the upright picture written into `target` at its top left corner, which
    // must hold it; the rest of `target` is untouched. A picture stored as it stands is decoded
    // straight into it, nothing held in between. False when Read would give nothing.
    bool ReadInto(PictureRect region, Image& target);

    // The whole upright picture for showing it shrunk into `box`: decoded at the smallest size
    // its decoder can reduce it to (a half, a quarter, an eighth) whose sides still cover the
    // box's, else at its own size. `keepGoing`, when given, is asked between bands of a
    // reduced decoding: false abandons it, and nothing is given.
    std::optional<Image> ReadCovering(PictureSize box,
                                      const std::function<bool()>& keepGoing = nullptr);

    // The whole upright picture for a preview in `box`: as ReadCovering, but where the decoder
    // reduces by keeping every k-th pixel it goes on past an eighth, to the smallest size that
    // still covers the box, so that a huge picture's preview holds little more than the box.
    std::optional<Image> ReadShrunk(PictureSize box,
                                    const std::function<bool()>& keepGoing = nullptr);

    // The size ReadCovering decodes the whole picture at for `box`, and 1 or the denominator of
    // the reduction that gives it.
    struct Covering {
        PictureSize Size;
        int Denominator = 1;
    };
    Covering CoveringFor(PictureSize box) const;
    // Rows `first` to `first + count - 1` of the picture decoded as `covering` says, whole rows,
    // handed to `sink` from the top down as they are decoded (the sink's row y is row first + y),
    // so that only a few rows are held. Only for a picture stored as it stands (AsStored): the
    // others are turned whole by ReadCovering. False for those, when the rows are not inside the
    // picture, when decoding fails or when the sink says stop.
    bool ReadCoveringRows(const Covering& covering, int first, int count, RowSink& sink);

    // `region` of the upright picture handed to `sink` in bands as they are decoded, every row
    // once, from the top or from the bottom as the stored rows come. Only a band is held; of a
    // photo stored turned by a quarter the stored part is decoded whole first, as each of its
    // upright rows needs every stored row, and turned a band at a time. False when Read would
    // give nothing or the sink says stop.
    bool ReadBands(PictureRect region, const BandSink& sink);
    // The bytes of the band ReadBands holds for a region of `size`.
    static std::size_t BandBytes(PictureSize size);

private:
    // The smallest reduction up to 1 / `deepest` whose sides still cover the box's.
    Covering CoveringUpTo(PictureSize box, int deepest) const;
    std::optional<Image> ReadAt(const Covering& covering, const std::function<bool()>& keepGoing);

    PictureSize stored_;
    Orientation orientation_;
    std::unique_ptr<PictureDecoder> decoder_;
    bool pixels_ = true;
};

} // namespace varonel
