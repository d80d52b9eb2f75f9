#pragma once
// The uncompressed 24-bit BMP file the program writes, and the program's own reader of every BMP
// form, which both builds use.

#include "pictures/Image.h"
#include "pictures/Picture.h"
#include "pictures/PictureDecoder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace varonel::bmp {

inline constexpr std::size_t HeaderBytes = 54; // file header and BITMAPINFOHEADER

// The headers of a bottom-up 24-bit BI_RGB file of `size`; its rows follow, last row first.
std::array<std::uint8_t, HeaderBytes> Header(PictureSize size);
inline std::array<std::uint8_t, HeaderBytes> Header(const Image& image) {
    return Header(image.Size());
}
// The size of that file, headers and rows.
std::uint64_t FileSize(PictureSize size);

// Receives the file's bytes piece by piece; false stops the writing.
using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

// Hands the whole file for `image` to `sink`: the headers, then the rows from the last to the
// first, gathered into pieces of about a mebibyte so that the writer makes few large writes.
// False as soon as `sink` says so.
bool Write(const Image& image, const Sink& sink);

// Receives pieces of a file of known size at their offsets, in any order; false stops the
// writing.
using PlacedSink =
    std::function<bool(std::uint64_t offset, const std::uint8_t* data, std::size_t size)>;

// Hands the whole file for `region` of `picture` to `sink`: the headers, then each band of
// rows at its place as the picture decodes it, so that only a band is ever held. False when
// the picture cannot be decoded or `sink` says stop.
bool WriteDecoded(Picture& picture, PictureRect region, const PlacedSink& sink);

// Hands a file's rows to a sink at their places; false stops the writing.
using PlacedRows = std::function<bool(const PlacedSink& sink)>;

// Hands the whole file of `size` to `sink`: the headers, then whatever `rows` hands it, which
// must be every byte of the rows. False when `rows` or `sink` says stop.
bool WritePlaced(PictureSize size, const PlacedRows& rows, const PlacedSink& sink);

// Every form: the OS/2 and Windows headers, uncompressed at 1, 4, 8, 16, 24 and 32 bits, bottom-up
// or top-down, bit fields (the 32-bit alpha mask ignored: many programs leave that byte 0), RLE4
// and RLE8 (pixels the runs never set stay black). Nothing for anything else (embedded JPEG or
// PNG), for a file shorter than its headers say or compressed rows cut off.
std::optional<Image> Decode(std::string_view bytes);

// The size of a file Decode takes, from its headers alone. Nothing where Decode would refuse the
// headers or the file is shorter than its uncompressed rows; compressed rows that are cut off
// or damaged are found only when they are decoded.
std::optional<PictureSize> Measure(std::string_view bytes);

// The size any BMP file claims, from its headers alone, in every form the system's codecs read:
// the 12-byte OS/2 header, BITMAPINFOHEADER and its successors, every depth and compression.
// Nothing when the headers cannot be read, when the size is beyond Image::CanHold, or when the
// file is shorter than the uncompressed rows its headers promise. Reads no more than 54 bytes.
std::optional<PictureSize> ClaimedSize(std::string_view bytes);
// The same for `bytes` that are the beginning of a file of `fileSize` bytes.
std::optional<PictureSize> ClaimedSize(std::string_view bytes, std::uint64_t fileSize);

// Only `region` of the picture; only its rows are read. Nothing whenever Decode would give
// nothing, and for a region not wholly inside the picture.
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region);

// The file opened for decoding as Decode does, its rows read through PictureFile::Read as they
// are asked for (uncompressed rows straight from their places; compressed ones from the start,
// only the wanted pixels kept), reduced by keeping every k-th pixel; nothing where Measure gives
// nothing. BMP files hold no orientation: the picture is as stored.
std::optional<Picture> Open(std::unique_ptr<PictureFile> file);

} // namespace varonel::bmp
