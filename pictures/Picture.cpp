#include "pictures/Picture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace varonel {
namespace {

// About a mebibyte a band, in whole batches of the decoder's rows: few large writes, little
// held, and the band stays in the processor's cache between decoding and writing it.
constexpr std::size_t AboutABand = std::size_t{1} << 20;
constexpr int RowsPerBatch = 16;

int BandRowsFor(std::size_t stride, int height) {
    const auto fit = static_cast<int>(std::max<std::size_t>(1, AboutABand / stride));
    const int rows = std::max(RowsPerBatch, fit / RowsPerBatch * RowsPerBatch);
    return std::min(rows, height);
}

std::optional<std::vector<std::uint8_t>> Buffer(std::size_t bytes) {
    try {
        return std::vector<std::uint8_t>(bytes); // zeroed: the rows' padding goes to the file
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Gathers the decoder's rows into bands in the file's order and hands each on once full. The
// stored rows come from the top down; upright they run the same way, or from the bottom up
// when the orientation exchanges the rows, so a band is filled from its last slot or its
// first, and mirrored rows are mirrored as they arrive.
class BandRows final : public RowSink {
public:
    BandRows(PictureSize size, Orientation orientation, std::vector<std::uint8_t>& buffer,
             int bandRows, const BandSink& sink)
        : size_(size), stride_(Image::StrideOf(size.Width)), exchange_(ExchangesRows(orientation)),
          mirror_(MirrorsRows(orientation)), buffer_(buffer), bandRows_(bandRows), sink_(sink) {
        Begin(0);
    }

    int Place(int y, int count, std::uint8_t** rows) override {
        const int placed = std::min(count, first_ + rows_ - y);
        for (int i = 0; i < placed; ++i)
            rows[i] = Slot(y + i);
        return placed;
    }

    bool Filled(int y, int count) override {
        if (mirror_)
            for (int i = 0; i < count; ++i)
                MirrorRow(Slot(y + i), size_.Width);
        if (y + count < first_ + rows_)
            return true;
        if (!sink_(Band{top_, rows_, buffer_.data()}))
            return false;
        Begin(first_ + rows_);
        return true;
    }

    bool Complete() const { return first_ >= size_.Height; }

private:
    // The band that starts with stored row `first`.
    void Begin(int first) {
        first_ = first;
        rows_ = std::min(bandRows_, size_.Height - first);
        top_ = exchange_ ? size_.Height - first - rows_ : first;
    }
    // Where stored row `y` goes: its upright row's place, the band's last row first.
    std::uint8_t* Slot(int y) {
        const int upright = exchange_ ? size_.Height - 1 - y : y;
        return buffer_.data() + stride_ * static_cast<std::size_t>(top_ + rows_ - 1 - upright);
    }

    PictureSize size_;
    std::size_t stride_;
    bool exchange_;
    bool mirror_;
    std::vector<std::uint8_t>& buffer_;
    int bandRows_;
    const BandSink& sink_;
    int first_ = 0;
    int rows_ = 0;
    int top_ = 0;
};

// The bands of the upright picture that the decoded `stored` turned as `orientation` gives,
// from its last row up: the file's order.
bool TurnedBands(const Image& stored, Orientation orientation, std::vector<std::uint8_t>& buffer,
                 int bandRows, const BandSink& sink) {
    const PictureSize upright = UprightSize(stored.Size(), orientation);
    const std::size_t stride = Image::StrideOf(upright.Width);
    std::vector<std::uint8_t*> slots(static_cast<std::size_t>(bandRows));
    for (int bottom = upright.Height; bottom > 0;) {
        const int rows = std::min(bandRows, bottom);
        const int top = bottom - rows;
        for (int i = 0; i < rows; ++i) // the band's last row comes first
            slots[static_cast<std::size_t>(i)] =
                buffer.data() + stride * static_cast<std::size_t>(rows - 1 - i);
        TurnRowsUpright(stored, orientation, top, rows, slots.data());
        if (!sink(Band{top, rows, buffer.data()}))
            return false;
        bottom = top;
    }
    return true;
}

std::optional<Image> Blank(PictureSize size) {
    auto image = Image::Allocate(static_cast<std::uint64_t>(size.Width),
                                 static_cast<std::uint64_t>(size.Height));
    if (image)
        image->ClearPadding(); // decoders write the pixels of each row, not its padding
    return image;
}

} // namespace

Picture::Picture(PictureSize stored, Orientation orientation,
                 std::unique_ptr<PictureDecoder> decoder)
    : stored_(stored), orientation_(orientation), decoder_(std::move(decoder)) {}

std::optional<Image> Picture::Read(PictureRect region) {
    if (!pixels_ || !Inside(region, Size()))
        return std::nullopt;
    const PictureRect stored = StoredRegion(region, Size(), orientation_);
    auto image = Blank({stored.Width, stored.Height});
    if (!image)
        return std::nullopt;
    ImageRows rows(*image);
    if (!decoder_->Decode(stored, rows))
        return std::nullopt;
    return TurnUpright(std::move(*image), orientation_);
}

bool Picture::ReadInto(PictureRect region, Image& target) {
    if (!pixels_ || !Inside(region, Size()) || region.Width > target.Width() ||
        region.Height > target.Height())
        return false;
    if (orientation_ == Orientation::AsStored) {
        // Each row goes where the target's row starts; the decoder writes no more of it
        // than the region's width.
        ImageRows rows(target);
        return decoder_->Decode(region, rows);
    }
    const auto part = Read(region);
    if (!part)
        return false;
    const std::size_t bytes = 3 * static_cast<std::size_t>(part->Width());
    for (int y = 0; y < part->Height(); ++y)
        std::memcpy(target.Row(y), part->Row(y), bytes);
    return true;
}

namespace {

// The rows of a picture, decoded until the one who waits for them no longer does.
class AbandonableRows final : public RowSink {
public:
    AbandonableRows(Image& image, const std::function<bool()>& keepGoing)
        : rows_(image), keepGoing_(keepGoing) {}
    int Place(int y, int count, std::uint8_t** rows) override {
        return rows_.Place(y, count, rows);
    }
    bool Filled(int, int) override { return !keepGoing_ || keepGoing_(); }

private:
    ImageRows rows_;
    const std::function<bool()>& keepGoing_;
};

} // namespace

Picture::Covering Picture::CoveringFor(PictureSize box) const {
    return CoveringUpTo(box, 8);
}

Picture::Covering Picture::CoveringUpTo(PictureSize box, int deepest) const {
    for (int denominator = deepest; denominator >= 2; denominator /= 2) {
        const auto reduced = decoder_->ReducedSize(denominator);
        if (!reduced)
            break;
        const PictureSize upright = UprightSize(*reduced, orientation_);
        if (upright.Width < box.Width || upright.Height < box.Height)
            continue;
        return {upright, denominator};
    }
    return {Size(), 1};
}

std::optional<Image> Picture::ReadCovering(PictureSize box,
                                           const std::function<bool()>& keepGoing) {
    return ReadAt(CoveringFor(box), keepGoing);
}

std::optional<Image> Picture::ReadShrunk(PictureSize box, const std::function<bool()>& keepGoing) {
    return ReadAt(CoveringUpTo(box, decoder_->DeepestReduction()), keepGoing);
}

std::optional<Image> Picture::ReadAt(const Covering& covering,
                                     const std::function<bool()>& keepGoing) {
    if (!pixels_)
        return std::nullopt;
    if (covering.Denominator == 1)
        return Read();
    const PictureSize stored = UprightSize(covering.Size, orientation_); // turned back
    auto image = Blank(stored);
    if (!image)
        return std::nullopt;
    AbandonableRows rows(*image, keepGoing);
    if (!decoder_->DecodeReduced(covering.Denominator, rows))
        return std::nullopt;
    return TurnUpright(std::move(*image), orientation_);
}

namespace {

// Hands on rows first to first + count - 1 of a whole picture's rows as rows 0 to count - 1;
// the rows before go to a scratch row, and the decoding stops after the last one wanted.
class RowWindow final : public RowSink {
public:
    RowWindow(RowSink& sink, int first, int count, int width)
        : sink_(sink), first_(first), count_(count), scratch_(Image::StrideOf(width)) {}
    int Place(int y, int count, std::uint8_t** rows) override {
        if (y < first_ || y >= first_ + count_) {
            const int placed = y < first_ ? std::min(count, first_ - y) : count;
            for (int i = 0; i < placed; ++i)
                rows[i] = scratch_.data();
            return placed;
        }
        return sink_.Place(y - first_, std::min(count, first_ + count_ - y), rows);
    }
    bool Filled(int y, int count) override {
        if (y < first_)
            return true;
        if (y >= first_ + count_)
            return false; // nothing more is wanted
        if (!sink_.Filled(y - first_, count))
            return false;
        handed_ = y + count - first_;
        return handed_ < count_ ? true : false;
    }
    bool Complete() const { return handed_ == count_; }

private:
    RowSink& sink_;
    int first_;
    int count_;
    std::vector<std::uint8_t> scratch_;
    int handed_ = 0;
};

} // namespace

bool Picture::ReadCoveringRows(const Covering& covering, int first, int count, RowSink& sink) {
    if (!pixels_ || orientation_ != Orientation::AsStored ||
        !Inside({0, first, covering.Size.Width, count}, covering.Size))
        return false;
    if (covering.Denominator == 1)
        return decoder_->Decode({0, first, covering.Size.Width, count}, sink);
    RowWindow window(sink, first, count, covering.Size.Width);
    const bool decoded = decoder_->DecodeReduced(covering.Denominator, window);
    return decoded || window.Complete();
}

std::size_t Picture::BandBytes(PictureSize size) {
    const std::size_t stride = Image::StrideOf(size.Width);
    return stride * static_cast<std::size_t>(BandRowsFor(stride, size.Height));
}

bool Picture::ReadBands(PictureRect region, const BandSink& sink) {
    if (!pixels_ || !Inside(region, Size()))
        return false;
    const PictureSize size{region.Width, region.Height};
    const int bandRows = BandRowsFor(Image::StrideOf(size.Width), size.Height);
    auto buffer = Buffer(BandBytes(size));
    if (!buffer)
        return false;
    if (SwapsSides(orientation_)) {
        // Each upright row needs every stored row: the stored part is decoded whole, and turned
        // a band at a time as it goes to the sink.
        const PictureRect storedRegion = StoredRegion(region, Size(), orientation_);
        auto stored = Blank({storedRegion.Width, storedRegion.Height});
        if (!stored)
            return false;
        ImageRows rows(*stored);
        return decoder_->Decode(storedRegion, rows) &&
               TurnedBands(*stored, orientation_, *buffer, bandRows, sink);
    }
    BandRows bands(size, orientation_, *buffer, bandRows, sink);
    return decoder_->Decode(StoredRegion(region, Size(), orientation_), bands) && bands.Complete();
}

} // namespace varonel
