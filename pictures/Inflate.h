#pragma once
// The program's inflater: zlib's inflate entry points (inflateInit_, inflateInit2_, inflate,
// inflateReset, inflateReset2, inflateValidate, inflateEnd), defined in Inflate.cpp over ISA-L's
// inflater for every caller in the program, libpng and libtiff among them. A stream of long runs
// of one byte, as a large picture of one colour is, inflates several times as fast as zlib's own
// inflate, which copies such runs a byte at a time. zlib keeps its checksums and its deflate.
//
// Both builds take these definitions: Varonel.exe links them instead of libz.a's inflate (a link
// that took both would fail on the doubled names), and natively the executable's definitions
// come before libz.so's for libpng.so and libtiff.so, as the dynamic linker looks a name up in
// the executable first. Every target that links the pictures layer is told to want `inflate`
// (CMakeLists.txt), so that the archive's object holding them is always linked.

#include <cstdint>

namespace varonel::inflating {

// How many streams these entry points have begun (opened or reset) since the program started,
// whatever the caller: what shows a test that a library's inflating comes here.
std::uint64_t StreamsBegun();

} // namespace varonel::inflating
