#pragma once
// What the fuzz targets share: a property that must hold, and turning the fuzzer's bytes into
// the inputs a target needs.

#include "pictures/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace varonel::fuzz {

// A broken property is a finding like any crash: the fuzzer keeps the input that showed it.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// True when `part` is the rectangle `r` of `whole`, pixel for pixel.
inline bool SamePart(const Image& part, const Image& whole, PictureRect r) {
    if (part.Width() != r.Width || part.Height() != r.Height)
        return false;
    for (int y = 0; y < r.Height; ++y)
        if (std::memcmp(part.Row(y), whole.Row(r.Y + y) + 3 * static_cast<std::size_t>(r.X),
                        3 * static_cast<std::size_t>(r.Width)) != 0)
            return false;
    return true;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace varonel::fuzz
