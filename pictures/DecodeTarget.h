#pragma once
// What the decoders of the formats read row by row share: which stored pixels a decoding wants
// (a part of the picture, or every k-th pixel of it for a reduced picture), and reading the file
// through PictureFile::Read in pieces, so that no decoder holds or maps the file whole and a
// file cut short meanwhile is simply a read that fails.

#include "pictures/Image.h"
#include "pictures/PictureDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace varonel::decoding {

// The pixels wanted: output pixel (x, y) is stored pixel (Region.X + x * Step,
// Region.Y + y * Step), for x < Width and y < Height.
struct Target {
    PictureRect Region;
    int Step = 1;
    int Width = 0;
    int Height = 0;

    // Every pixel of `region`.
    static Target Part(PictureRect region) { return {region, 1, region.Width, region.Height}; }
    // Every `step`-th pixel of a picture of `size`, from the first on: each side divided and
    // rounded up, as the JPEG decoder's scaling gives.
    static Target Reduced(PictureSize size, int step) {
        return {{0, 0, size.Width, size.Height},
                step,
                (size.Width + step - 1) / step,
                (size.Height + step - 1) / step};
    }
    // The size a decoder that reduces by keeping every `step`-th pixel offers: only for a
    // picture too large to decode whole at little cost, as keeping pixels instead of averaging
    // them shows fine detail as beats, which whoever scales the picture itself avoids.
    static std::optional<PictureSize> ReducedSize(PictureSize size, int step) {
        constexpr std::size_t Whole = std::size_t{32} << 20;
        if (Image::StrideOf(size.Width) * static_cast<std::size_t>(size.Height) <= Whole)
            return std::nullopt;
        const Target t = Reduced(size, step);
        return PictureSize{t.Width, t.Height};
    }

    // The output row stored row `y` gives, or -1 when it gives none.
    int OutputRow(int y) const {
        const int from = y - Region.Y;
        if (from < 0 || from % Step != 0 || from / Step >= Height)
            return -1;
        return from / Step;
    }
    // The last stored row that gives an output row.
    int LastRow() const { return Region.Y + (Height - 1) * Step; }
    // The stored column of output column `x`.
    int Column(int x) const { return Region.X + x * Step; }
};

// A picture's rows, as the target asks for them, gathered before they go on: for formats whose
// rows come in another order than top-down (bottom-up BMP files, interlaced PNG and GIF).
// Zeroed, so pixels that the file never sets are black.
inline std::optional<Image> TargetImage(const Target& t) {
    auto image =
        Image::Allocate(static_cast<std::uint64_t>(t.Width), static_cast<std::uint64_t>(t.Height));
    if (image)
        std::memset(image->Row(0), 0, image->SizeBytes());
    return image;
}

// Hands every row of `image` (the target's size) on to `sink`.
inline bool HandImage(const Image& image, RowSink& sink) {
    const std::size_t bytes = 3 * static_cast<std::size_t>(image.Width());
    return HandRows(sink, 0, image.Height(),
                    [&](int y, std::uint8_t* to) { std::memcpy(to, image.Row(y), bytes); });
}

// A decoder that hands over the pixels a Target wants: the part asked for, or every k-th pixel
// of every k-th row of a picture too large to decode whole at little cost, for any power of two
// k (DeepestReduction). What it draws a transparent picture over is kept for DecodeTarget.
class KeepingDecoder : public PictureDecoder {
public:
    explicit KeepingDecoder(PictureSize size) : size_(size) {}

    bool Decode(PictureRect region, RowSink& sink) final {
        return Inside(region, size_) && DecodeTarget(Target::Part(region), sink);
    }
    std::optional<PictureSize> ReducedSize(int denominator) const final {
        return Target::ReducedSize(size_, denominator);
    }
    bool DecodeReduced(int denominator, RowSink& sink) final {
        return DecodeTarget(Target::Reduced(size_, denominator), sink);
    }
    int DeepestReduction() const final { return 1 << 12; }
    void SetBackground(Rgb colour) final { background_ = colour; }

protected:
    // Hands the pixels `target` wants to `sink`, its region inside the stored picture.
    virtual bool DecodeTarget(const Target& target, RowSink& sink) = 0;
    PictureSize Size() const { return size_; }
    Rgb Background() const { return background_; }

private:
    PictureSize size_;
    Rgb background_;
};

// Reads a file from any offset on, through a buffer of its own.
class FileReader {
public:
    explicit FileReader(const PictureFile& file, std::uint64_t offset = 0)
        : file_(file), offset_(offset) {}

    // The next `size` bytes into `to`; false when the file ends or cannot be read first.
    bool Take(std::uint8_t* to, std::size_t size) {
        while (size > 0) {
            if (at_ == held_ && !Fill())
                return false;
            const std::size_t count = std::min(size, held_ - at_);
            std::memcpy(to, buffer_.data() + at_, count);
            at_ += count;
            to += count;
            size -= count;
        }
        return true;
    }
    // Up to `size` bytes: how many were there.
    std::size_t TakeUpTo(std::uint8_t* to, std::size_t size) {
        std::size_t done = 0;
        while (done < size && (at_ < held_ || Fill())) {
            const std::size_t count = std::min(size - done, held_ - at_);
            std::memcpy(to + done, buffer_.data() + at_, count);
            at_ += count;
            done += count;
        }
        return done;
    }
    bool Byte(std::uint8_t& to) { return Take(&to, 1); }
    // Past the next `size` bytes, without reading them.
    void Skip(std::uint64_t size) {
        const std::uint64_t held = held_ - at_;
        if (size <= held) {
            at_ += static_cast<std::size_t>(size);
            return;
        }
        offset_ += size - held;
        at_ = held_ = 0;
    }
    void SeekTo(std::uint64_t offset) {
        offset_ = offset;
        at_ = held_ = 0;
    }
    std::uint64_t Position() const { return offset_ - (held_ - at_); }

private:
    bool Fill() {
        buffer_.resize(Piece);
        held_ = file_.Read(offset_, buffer_.data(), buffer_.size());
        at_ = 0;
        offset_ += held_;
        return held_ > 0;
    }

    static constexpr std::size_t Piece = std::size_t{64} << 10;
    const PictureFile& file_;
    std::uint64_t offset_; // of the byte after the buffer's
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::size_t held_ = 0;
};

} // namespace varonel::decoding
