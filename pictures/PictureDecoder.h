#pragma once
// What a decoder does for one opened picture file: it hands the rows of a rectangle of the
// picture, as the file stores them, to whoever asked, a few rows at a time and straight into
// the place they are wanted. Picture (Picture.h) builds the upright picture, its parts and its
// bands for the BMP file on this.

#include "pictures/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace varonel {

// An opened picture file. Its bytes are held in memory for checking its structure before any
// decoder runs: the whole file, or, where a format's checks need only its headers (every format
// but JPEG, NeedsWholeFile), perhaps only its first HeadBytes. The decoders read the file in
// pieces instead, once those bytes have been let go, so that the file is not held beside what
// is decoded of it.
class PictureFile {
public:
    // What a file whose checks need only its headers holds of it at least.
    static constexpr std::size_t HeadBytes = std::size_t{64} << 10;

    virtual ~PictureFile() = default;
    // The whole file or its beginning (see above); empty once let go.
    virtual std::string_view Bytes() const = 0;
    // The size of the whole file.
    virtual std::uint64_t Size() const { return Bytes().size(); }
    // Gives back what Bytes holds where it can be read again instead.
    virtual void LetGoOfBytes() {}
    // Up to `size` bytes from `offset` on into `to`: how many were read, 0 at the end of the
    // file or when it cannot be read.
    virtual std::size_t Read(std::uint64_t offset, std::uint8_t* to, std::size_t size) const = 0;
};

// A file whose bytes are all in memory: held by the file itself, or by the caller for as long
// as the file is used.
class BytesFile final : public PictureFile {
public:
    explicit BytesFile(std::string bytes) : held_(std::move(bytes)), bytes_(held_) {}
    explicit BytesFile(std::string_view bytes) : bytes_(bytes) {}
    // bytes_ may point into held_, which a copy or a move would leave behind.
    BytesFile(const BytesFile&) = delete;
    BytesFile& operator=(const BytesFile&) = delete;

    std::string_view Bytes() const override { return bytes_; }
    std::size_t Read(std::uint64_t offset, std::uint8_t* to, std::size_t size) const override {
        if (offset >= bytes_.size())
            return 0;
        const std::size_t count = std::min<std::size_t>(size, bytes_.size() - offset);
        std::memcpy(to, bytes_.data() + offset, count);
        return count;
    }

private:
    std::string held_;
    std::string_view bytes_;
};

// Receives the decoded rows of a rectangle from its top down. The decoder asks where the next
// rows go, writes 3 * width bytes of pixels (blue, green, red) into each, and says when they
// hold their pixels.
class RowSink {
public:
    virtual ~RowSink() = default;
    // Where rows y, y + 1, ... of the rectangle go, at most `count` of them (count >= 1): fills
    // `rows` and returns how many places it gave, at least one.
    virtual int Place(int y, int count, std::uint8_t** rows) = 0;
    // Rows y to y + count - 1, placed before, now hold their pixels. False stops the decoding.
    virtual bool Filled(int y, int count) = 0;
};

// Hands `count` rows from row `y` on to `sink`, the i-th of them written into its place by
// `put(i, place)`, as many at a time as the sink takes. False when the sink says stop.
template <typename Put>
bool HandRows(RowSink& sink, int y, int count, Put put) {
    constexpr int AtOnce = 16;
    std::uint8_t* places[AtOnce];
    for (int i = 0; i < count;) {
        const int placed = sink.Place(y + i, count - i < AtOnce ? count - i : AtOnce, places);
        for (int k = 0; k < placed; ++k)
            put(i + k, places[k]);
        if (!sink.Filled(y + i, placed))
            return false;
        i += placed;
    }
    return true;
}

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // Hands the rows of `region`, which lies inside the stored picture, to `sink`. False when
    // the file turns out damaged, memory runs out or the sink says stop.
    virtual bool Decode(PictureRect region, RowSink& sink) = 0;

    // The size of the whole stored picture decoded at 1 / `denominator` of its size (2, 4, 8,
    // and on up to DeepestReduction), when this decoder can reduce while decoding; nothing when
    // it cannot.
    virtual std::optional<PictureSize> ReducedSize(int denominator) const = 0;
    // The largest denominator a reduction may have: 8 for a decoder that scales as JPEG's does;
    // a decoder that keeps every k-th pixel can keep fewer.
    virtual int DeepestReduction() const { return 8; }
    // Hands every row of the picture at that reduced size to `sink`.
    virtual bool DecodeReduced(int denominator, RowSink& sink) = 0;

    // What shows through where the picture is transparent: a decoder of a format that carries
    // transparency (PNG, GIF, TIFF) draws the picture over this colour, black until it is set.
    // The others have nothing to draw over and ignore it.
    virtual void SetBackground(Rgb /*colour*/) {}
};

// Places every row of a rectangle into the rows of a picture of its size.
class ImageRows final : public RowSink {
public:
    explicit ImageRows(Image& image) : image_(image) {}
    int Place(int y, int count, std::uint8_t** rows) override {
        for (int i = 0; i < count; ++i)
            rows[i] = image_.Row(y + i);
        return count;
    }
    bool Filled(int, int) override { return true; }

private:
    Image& image_;
};

} // namespace varonel
