#pragma once
// JPEG decoding with libjpeg-turbo, the same on both platforms: natively the system's library,
// in Varonel.exe a static build of the same version, so the tests check the pixels users get.

#include "pictures/Picture.h"
#include "pictures/PictureDecoder.h"

#include <memory>
#include <optional>

namespace varonel::libjpeg {

// Opens a JPEG file for decoding without decoding any of it: the size comes from its frame
// header and the orientation from its Exif block. Nothing for a stream without a frame or too
// large. The stream's structure is the caller's to check first (picture::MayDecode, as
// OpenPictureFile does); one damaged beyond what the decoder can step over gives nothing when
// its pixels are read, and the decoder holds no more than jpeg::MaxHeldBytes for them.
//
// Rows are decoded straight into the places the caller gives them; a part is pixel for pixel
// the same as that part of the whole picture: rows above it are skipped, rows below it not
// decoded, and columns beside it not transformed. Reduced sizes come from the decoder's own
// scaling, which leaves out most of the transform's work.
std::optional<Picture> Open(std::unique_ptr<PictureFile> file);

} // namespace varonel::libjpeg
