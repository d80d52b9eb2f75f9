#pragma once
// The uncompressed 24-bit BMP file the program writes, and a reader for the BMP forms the
// in-memory platform has to understand.

#include "platform/Image.h"
#include "platform/Pictures.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace varonel::bmp {

inline constexpr std::size_t HeaderBytes = 54; // file header and BITMAPINFOHEADER

// The headers of a bottom-up 24-bit BI_RGB file for `image`; its rows follow, last row first.
std::array<std::uint8_t, HeaderBytes> Header(const Image& image);

// Receives the file's bytes piece by piece; false stops the writing.
using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

// Hands the whole file for `image` to `sink`: the headers, then the rows from the last to the
// first, gathered into pieces of about a mebibyte so that the writer makes few large writes.
// False as soon as `sink` says so.
bool Write(const Image& image, const Sink& sink);

// Uncompressed 24- and 32-bit files, bottom-up or top-down. Nothing for anything else or for
// a file shorter than its headers say.
std::optional<Image> Decode(std::string_view bytes);

// The size of a file Decode takes, from its headers alone. Nothing where Decode would refuse the
// headers or the file is shorter than they say.
std::optional<PictureSize> Measure(std::string_view bytes);

// The size any BMP file claims, from its headers alone, in every form the system's codecs read:
// the 12-byte OS/2 header, BITMAPINFOHEADER and its successors, every depth and compression.
// Nothing when the headers cannot be read, when the size is beyond Image::CanHold, or when the
// file is shorter than the uncompressed rows its headers promise. Reads no more than 54 bytes.
std::optional<PictureSize> ClaimedSize(std::string_view bytes);

// Only `region` of the picture; only its rows are read. Nothing whenever Decode would give
// nothing, and for a region not wholly inside the picture.
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region);

} // namespace varonel::bmp
