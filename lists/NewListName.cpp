#include "lists/NewListName.h"

#include "base/DeviceNames.h"

#include <array>

namespace varonel {
namespace {

// The longest path that the system's file functions take (260 with the terminating null), less
// the five characters of the file that replacing a list writes beside it first.
constexpr std::size_t LongestListPath = 259 - 5;
// The longest name of one file, likewise.
constexpr std::size_t LongestListName = 255 - 5;

constexpr std::wstring_view Forbidden = L"\\/:*?\"<>|";

// The file system refuses these in a name; DEL (U+007F) it takes like any other character.
bool IsControl(wchar_t c) {
    return c < 0x20;
}

// The two-case letters of code page 932, and those of the Latin letters of Western and Central
// European names (which lists may now be named with), and their capitals.
wchar_t FoldedCharacter(wchar_t c) {
    const auto shifted = [c](int by) { return static_cast<wchar_t>(c - by); };
    if (c >= L'a' && c <= L'z')
        return shifted(0x20);
    if (c >= L'\u00E0' && c <= L'\u00FE' && c != L'\u00F7') // à to þ, the division sign apart
        return shifted(0x20);
    if (c == L'\u00FF') // ÿ
        return L'\u0178';
    // Latin Extended-A: capital and small side by side, the capital first; from Ĺ to Ň and from
    // Ź to Ž the small letter is the even one. ı, ĸ, ŉ and ſ have no partner of that kind.
    const bool oddSmall =
        (c >= L'\u0100' && c <= L'\u0137' && c != L'\u0131') || (c >= L'\u014A' && c <= L'\u0177');
    const bool evenSmall = (c >= L'\u0139' && c <= L'\u0148') || (c >= L'\u0179' && c <= L'\u017E');
    if ((oddSmall && c % 2 == 1) || (evenSmall && c % 2 == 0))
        return shifted(1);
    if (c >= L'\u0450' && c <= L'\u045F') // Cyrillic ѐ to џ
        return shifted(0x50);
    if (c >= L'\uFF41' && c <= L'\uFF5A') // full-width ａ to ｚ
        return shifted(0x20);
    if (c >= L'\u03B1' && c <= L'\u03C9' && c != L'\u03C2') // Greek α to ω, final sigma apart
        return shifted(0x20);
    if (c >= L'\u0430' && c <= L'\u044F') // Cyrillic а to я
        return shifted(0x20);
    if (c == L'\u0451') // ё
        return L'\u0401';
    if (c >= L'\u2170' && c <= L'\u2179') // small Roman numerals ⅰ to ⅹ
        return shifted(0x10);
    return c;
}

} // namespace

std::wstring ListFileName(std::wstring_view typed) {
    return std::wstring(typed) + L".Lst";
}

std::optional<ListNameFault> CheckListName(std::wstring_view typed, std::wstring_view folder,
                                           bool representable) {
    if (typed.find_first_of(Forbidden) != std::wstring_view::npos)
        return ListNameFault::ForbiddenCharacter;
    for (const wchar_t c : typed)
        if (IsControl(c))
            return ListNameFault::ControlCharacter;
    const std::wstring name = ListFileName(typed);
    if (IsDeviceName(name))
        return ListNameFault::DeviceName;
    if (!representable)
        return ListNameFault::NotInCodePage;
    if (name.size() > LongestListName || folder.size() + name.size() > LongestListPath)
        return ListNameFault::TooLong;
    return std::nullopt;
}

std::wstring ListNameFaultText(ListNameFault fault) {
    switch (fault) {
    case ListNameFault::ForbiddenCharacter:
        return L"リストファイル名に次の文字は使えません。\r\n\\ / : * ? \" < > |";
    case ListNameFault::ControlCharacter:
        return L"リストファイル名に制御文字は使えません。";
    case ListNameFault::DeviceName:
        return L"CON、PRN、AUX、NUL、CONIN$、CONOUT$、COM0～COM9、LPT0～LPT9 は装置の名前のため、"
               L"リストファイル名に使えません。";
    case ListNameFault::NotInCodePage:
        return L"リストファイル名に、リストファイルとして保存できない文字が含まれています。";
    case ListNameFault::TooLong:
        return L"リストファイル名が長すぎます。";
    }
    return {};
}

std::wstring FoldedListName(std::wstring_view name) {
    std::wstring folded(name);
    for (auto& c : folded)
        c = FoldedCharacter(c);
    return folded;
}

} // namespace varonel
