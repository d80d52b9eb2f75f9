#pragma once
// PNG, GIF and TIFF, each decoded with the library Debian maintains for it: libpng (with zlib),
// giflib (the first frame) and libtiff (the first page), the same in both builds: natively
// Debian's packages, in Varonel.exe static builds of the same versions.
//
// Pixels come as the file stores them, as with the other formats; transparency (an alpha
// channel, a transparent palette entry) is drawn over the picture's background colour as each
// row is decoded. Each decoder reads the file through PictureFile::Read once its structure has
// been checked, row by row (strips and tiles for TIFF) straight into the places the rows are
// wanted, the rows outside a part passed by without being kept, and a reduced picture keeps
// every k-th pixel of every k-th row as they come. A file cut off or damaged anywhere gives
// nothing for every part, as the whole picture gives nothing: GIF and TIFF decode every row for
// that; a PNG's chunks and their checksums are checked when it is opened, and the rows below a
// part are not read. Only an interlaced PNG or GIF gathers the wanted pixels before handing
// them on, as its last pass completes them.

#include "pictures/Picture.h"
#include "pictures/PictureDecoder.h"

#include <memory>
#include <optional>
#include <string_view>

namespace varonel::formats {

// Opens a PNG, GIF or TIFF file; nothing for any other format, or when its headers cannot be
// read. A file whose data is cut off opens with its size and gives nothing when read.
std::optional<Picture> OpenOther(std::unique_ptr<PictureFile> file);

namespace png {
bool LooksLikePng(std::string_view bytes);
std::optional<Picture> Open(std::unique_ptr<PictureFile> file);
} // namespace png

namespace gif {
bool LooksLikeGif(std::string_view bytes);
// The first frame's own size: its image descriptor's, whatever the logical screen says. The
// frames after it are never read.
std::optional<Picture> Open(std::unique_ptr<PictureFile> file);
} // namespace gif

namespace tiff {
bool LooksLikeTiff(std::string_view bytes);
std::optional<Picture> Open(std::unique_ptr<PictureFile> file);
} // namespace tiff

// For the decoders: a pixel of blue, green, red and `alpha` drawn over `background` into `to`.
inline void PutOver(std::uint8_t* to, unsigned b, unsigned g, unsigned r, unsigned alpha,
                    Rgb background) {
    if (alpha == 255) {
        to[0] = static_cast<std::uint8_t>(b);
        to[1] = static_cast<std::uint8_t>(g);
        to[2] = static_cast<std::uint8_t>(r);
        return;
    }
    to[0] = OverBackground(b, background.B, alpha);
    to[1] = OverBackground(g, background.G, alpha);
    to[2] = OverBackground(r, background.R, alpha);
}

} // namespace varonel::formats
