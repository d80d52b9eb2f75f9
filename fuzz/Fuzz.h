#pragma once
// What the fuzz targets share: a property that must hold, and turning the fuzzer's bytes into
// the inputs a target needs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace varonel::fuzz
