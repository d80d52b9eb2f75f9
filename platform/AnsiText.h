#pragma once
// Text-file and profile rules shared by both platform implementations; they work on ANSI bytes
// and use the conversion of platform/Ansi.h.

#include "platform/Files.h"

#include <string>
#include <string_view>
#include <vector>

namespace varonel::ansi {

// Splits at CR LF or a lone CR (a lone LF stays in the line) and hands each decoded line over.
// A last line without line end counts; nothing after the final line end makes another line.
void VisitLines(std::string_view bytes, const LineVisitor& visit);

// Every line followed by CR LF; no lines give no bytes.
WriteResult EncodeLines(const std::vector<std::wstring>& lines, std::string& out);

// A cut made by byte count can end in the first half of a double-byte character; that half
// names no character, so it is dropped rather than decoded as garbage.
std::string_view DropSplitCharacter(std::string_view bytes);

} // namespace varonel::ansi
