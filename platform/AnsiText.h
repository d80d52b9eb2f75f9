#pragma once
// Profile rules shared by both platform implementations; they work on ANSI bytes and use the
// conversion of platform/Ansi.h.

#include "platform/Files.h"

#include <string>
#include <string_view>
#include <vector>

namespace varonel::ansi {

// A cut made by byte count can end in the first half of a double-byte character; that half
// names no character, so it is dropped rather than decoded as garbage.
std::string_view DropSplitCharacter(std::string_view bytes);

} // namespace varonel::ansi
