// The device and list-name rules against a transcription of how Windows reads a path's last
// component, written apart from the program's own: any text is a device to both or to neither,
// and a list name that the list manager takes names no device and holds nothing a file name
// cannot.
#include "base/DeviceNames.h"
#include "fuzz/Fuzz.h"
#include "lists/NewListName.h"

#include <array>
#include <set>
#include <string>

namespace varonel::fuzz {
namespace {

// Windows' rule, step by step: the last component is what follows the last slash or backslash,
// or a leading drive ("C:"); its base name ends at the first dot or colon; blanks at the end of
// the base name do not count; the base name is compared without regard to ASCII case.
bool WindowsReadsAsDevice(const std::wstring& path) {
    std::wstring component = path;
    const auto slash = component.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        component.erase(0, slash + 1);
    else if (component.size() >= 2 && component[1] == L':' &&
             ((component[0] >= L'A' && component[0] <= L'Z') ||
              (component[0] >= L'a' && component[0] <= L'z')))
        component.erase(0, 2);
    std::wstring base;
    for (const wchar_t c : component) {
        if (c == L'.' || c == L':')
            break;
        base += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
    }
    base.erase(base.find_last_not_of(L' ') + 1);

    static const std::set<std::wstring> devices = [] {
        std::set<std::wstring> names{L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
        for (const wchar_t* port : {L"COM", L"LPT"})
            for (const wchar_t digit : std::wstring(L"0123456789\u00B9\u00B2\u00B3"))
                names.insert(std::wstring(port) + digit);
        return names;
    }();
    return devices.count(base) > 0;
}

// The fuzzer's bytes as text, mostly of the characters that the rules look at, so that device
// names, separators and blanks meet often; a byte from 0xE0 on takes the next byte with it as
// any other character.
std::wstring Text(const std::uint8_t* data, std::size_t size) {
    static constexpr std::wstring_view Alphabet =
        L"CONPRAUXLMTIcoprauxlmti$0139\u00B9\u00B2\u00B3.: \\/|*?\"<>\t\x7F\u0143\uFF2Fa";
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] >= 0xE0 && i + 1 < size) {
            text += static_cast<wchar_t>((data[i] - 0xE0) << 8 | data[i + 1]);
            ++i;
        } else {
            text += Alphabet[data[i] % Alphabet.size()];
        }
    }
    return text;
}

bool HoldsNoFileNameCharacter(const std::wstring& text) {
    for (const wchar_t c : text)
        if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            return false;
    return true;
}

} // namespace
} // namespace varonel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varonel;
    using namespace varonel::fuzz;
    const std::wstring text = Text(data, size);
    Require(IsDeviceName(text) == WindowsReadsAsDevice(text), "a device to both or to neither");

    const auto fault = CheckListName(text, L"C:\\Varonel\\", true);
    const bool device = WindowsReadsAsDevice(ListFileName(text));
    if (!fault) {
        Require(!device, "a list name taken names no device");
        Require(HoldsNoFileNameCharacter(text), "a list name taken holds no forbidden character");
    }
    if (fault == ListNameFault::DeviceName)
        Require(device, "a list name refused as a device is one");
    if (device)
        Require(fault.has_value(), "a list name that names a device is refused");
    return 0;
}
