#pragma once
// The name of a list made in the list manager: what the user typed, then ".Lst". It must name
// a file in the program folder and nothing else: no other folder, no device, nothing that the
// settings file or the system's paths cannot hold.

#include <optional>
#include <string>
#include <string_view>

namespace varonel {

// "Holiday" gives "Holiday.Lst", and "test.Lst" gives "test.Lst.Lst". A typed text ending in a
// blank or a dot is no end of a name: "holiday " gives "holiday .Lst".
std::wstring ListFileName(std::wstring_view typed);

enum class ListNameFault {
    ForbiddenCharacter, // \ / : * ? " < > |
    ControlCharacter,
    DeviceName,    // a name the system keeps for a device, with any extension (IsDeviceName)
    NotInCodePage, // no text file can hold it (a lone surrogate)
    TooLong,       // for a path in the program folder
};

// Why the typed text cannot start a list name in `folder` (the program folder, ending in a
// backslash); nothing when it can. `representable`: whether a text file can hold the whole
// list name (Files::IsRepresentable).
std::optional<ListNameFault> CheckListName(std::wstring_view typed, std::wstring_view folder,
                                           bool representable);

// What the refusal tells the user.
std::wstring ListNameFaultText(ListNameFault fault);

// The list names that a folder cannot tell apart compare equal in this form: every letter
// that the ANSI code page holds in two cases (the ASCII and full-width Latin letters, Greek,
// Cyrillic and the Roman numerals), and the accented Latin letters of Latin-1 and Latin
// Extended-A, upper-cased.
std::wstring FoldedListName(std::wstring_view name);

} // namespace varonel
