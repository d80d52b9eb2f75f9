/*
 * Scans from the first byte, character by character, because a trail byte can itself have a lead
 * byte's value.
 */
#include "platform/AnsiText.h"

#include "platform/Ansi.h"

namespace varonel::ansi {

std::string_view DropSplitCharacter(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(bytes[i]));
        if (lead && i + 1 == bytes.size())
            return bytes.substr(0, i);
        // The check above guarantees a second byte here, so i never passes the size.
        i += lead ? 2 : 1;
    }
    return bytes;
}

} // namespace varonel::ansi
