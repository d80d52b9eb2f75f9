#pragma once
// Real files for the benchmark: a JPEG loaded from disk with the in-memory platform's decoder,
// and the composed bitmap written to disk the way Win32Pictures writes it (beside its place,
// then moved there), with POSIX calls.

#include "platform/Image.h"

#include <optional>
#include <string>

namespace varonel::bench {

std::optional<Image> LoadJpegFile(const std::string& path);

// Unlike the Windows build, no flush to the disk before the move: the programs it is compared
// with do not flush either.
bool SaveBmpFile(const std::string& path, const Image& image);

} // namespace varonel::bench
