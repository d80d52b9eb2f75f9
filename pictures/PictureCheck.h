#pragma once
// The check every platform makes before it hands a file's bytes to a decoder, its own or the
// system's. Decoders set aside memory for what the headers claim, and some decode the whole
// picture the moment they are created, so a few bytes claiming a huge picture must stop here,
// before any of them is asked even for the size.

#include <string_view>

namespace varonel::picture {

enum class Use {
    Size,   // only the size is read
    Pixels, // pixels are decoded
};

// False for bytes no decoder is to see:
// - a JPEG without a frame header, with a frame header claiming a size beyond Image::CanHold,
//   or with a scan holding less data than its blocks need (jpeg::Walk); for pixels, also one
//   cut off before its end marker or holding what decoders refuse further on;
// - a BMP whose headers claim more than bmp::ClaimedSize allows;
// - a PNG or a GIF whose headers claim a picture (for a GIF: its screen or any of its frames)
//   beyond Image::CanHold.
// True for anything else: another format's decoder judges it, and the size it reads is checked
// before any pixel is decoded.
bool MayDecode(std::string_view bytes, Use use);

// Both of MayDecode's answers from one pass over the bytes, for whoever opens a picture for its
// size and then its pixels.
struct Verdict {
    bool Size = false;
    bool Pixels = false;
};
Verdict Judge(std::string_view bytes);
// The same for `bytes` that may be only the beginning of a file of `fileSize` bytes, as long as
// it is the whole file for a JPEG (NeedsWholeFile) and at least PictureFile::HeadBytes for
// the others; a GIF's frames beyond it are not checked, as no decoder reads them.
Verdict Judge(std::string_view bytes, std::uint64_t fileSize);

// Whether the check needs the whole file to judge these first bytes of it: JPEG's scans are
// walked whole before anything is decoded.
bool NeedsWholeFile(std::string_view head);

} // namespace varonel::picture
