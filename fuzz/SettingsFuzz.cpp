// The settings file's values and the number rule. A value read through the in-memory profile
// never holds a line end and fits the buffer; a number test accepts exactly what the rule and
// its bounds say, checked against a plain reading of the rule's grammar; a value written reads
// back as it was and leaves every other key as it read before.
#include "base/Numbers.h"
#include "core/Settings.h"
#include "core/SettingsKeys.h"
#include "fuzz/Fuzz.h"
#include "platform/Ansi.h"
#include "platform/memory/MemoryProfile.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <regex>
#include <vector>

namespace varonel::fuzz {
namespace {

// Every key the program reads, as section and key.
struct Probe {
    std::wstring_view Section;
    std::wstring_view Key;
};

std::vector<Probe> Probes() {
    std::vector<Probe> probes;
    for (const NumberKey& k : {keys::StartUpMode, keys::MakeOnly, keys::MainList.FileNo,
                               keys::MainList.Type, keys::MainList.Point, keys::StartUpList.FileNo,
                               keys::StartUpList.Type, keys::StartUpList.Point, keys::SwitchSeconds,
                               keys::ResidentIndex, keys::ListFormWidth, keys::ListFormHeight})
        probes.push_back({k.Section, k.Key});
    for (const TextKey& k : {keys::AfterCommand, keys::MainList.List, keys::StartUpList.List})
        probes.push_back({k.Section, k.Key});
    for (const FlagKey& k : {keys::TimedSwitching, keys::ClickSwitching, keys::ListOrder})
        probes.push_back({k.Section, k.Key});
    return probes;
}

const NumberTest Tests[] = {
    tests::OneDigit(1),       tests::OneDigit(3),
    tests::OneDigit(8),       tests::ListRow,
    keys::SwitchSeconds.Test, keys::ResidentIndex.Test,
    keys::ListFormWidth.Test, {LengthRule::AtMost, 40, std::nullopt, std::nullopt}};

// The rule read plainly: blanks, a sign, digits, a point with digits, blanks; the value rounded
// to the nearest whole number, a half to the even one. Only for texts of at most 15 digits,
// which a long double holds exactly enough to tell a half from anything near it.
std::optional<std::optional<std::int64_t>> Reference(std::wstring_view text) {
    static const std::wregex grammar(LR"(^[ \t]*[+-]?[0-9]+(\.[0-9]+)?[ \t]*$)");
    if (text.size() > 64)
        return std::nullopt;
    const std::wstring copy(text);
    if (!std::regex_match(copy, grammar))
        return std::optional<std::int64_t>{};
    std::size_t digits = 0;
    for (const wchar_t c : copy)
        digits += c >= L'0' && c <= L'9';
    if (digits > 15)
        return std::nullopt;
    const long double value = std::wcstold(copy.c_str(), nullptr);
    return std::optional<std::int64_t>{static_cast<std::int64_t>(std::nearbyintl(value))};
}

void CheckNumberRule(std::wstring_view text) {
    const std::optional<std::int64_t> parsed = ParseNumber(text);
    if (const auto reference = Reference(text))
        Require(parsed == *reference, "ParseNumber follows the rule");
    if (parsed)
        Require(ParseNumber(NumberText(*parsed)) == parsed, "a number's text reads as itself");
    for (const NumberTest& test : Tests) {
        const auto length = static_cast<int>(text.size());
        const bool fits =
            test.Length == LengthRule::Exactly ? length == test.Chars : length <= test.Chars;
        const bool inside = parsed && (!test.Min || *parsed >= *test.Min) &&
                            (!test.Max || *parsed <= *test.Max) &&
                            *parsed >= std::numeric_limits<int>::min() &&
                            *parsed <= std::numeric_limits<int>::max();
        const std::optional<int> accepted = AcceptedNumber(text, test);
        Require(accepted.has_value() == (fits && inside), "a test accepts what it says");
        if (accepted)
            Require(*accepted == *parsed, "an accepted number is its value");
    }
}

// A value of printable ASCII that the profile keeps as it is: no blanks or quotes at its ends.
std::wstring SafeValue(std::string_view bytes) {
    std::wstring value;
    for (const char b : bytes.substr(0, 60)) {
        const auto c = static_cast<wchar_t>(0x20 + static_cast<std::uint8_t>(b) % 0x5F);
        value += c;
    }
    while (!value.empty() &&
           (value.back() == L' ' || value.back() == L'"' || value.back() == L'\''))
        value.pop_back();
    while (!value.empty() &&
           (value.front() == L' ' || value.front() == L'"' || value.front() == L'\''))
        value.erase(0, 1);
    return value.empty() ? L"x" : value;
}

void CheckProfile(std::string_view bytes) {
    // The file, then after a NUL the value to write, as printable characters.
    const std::size_t nul = bytes.find('\0');
    const std::string_view file = bytes.substr(0, nul);
    const std::string_view rest = nul == std::string_view::npos ? "" : bytes.substr(nul + 1);
    MemoryFiles files;
    MemoryProfile profile{files};
    const std::wstring ini = L"C:\\Varonel\\Varonel.Ini";
    files.Put(ini, std::string(file));
    const std::vector<Probe> probes = Probes();
    std::vector<std::wstring> before;
    for (const Probe& p : probes) {
        const std::wstring value = profile.Read(p.Section, p.Key, ini, 256);
        Require(value.find_first_of(L"\r\n") == std::wstring::npos, "a value ends at a line end");
        const auto encoded = ansi::Encode(value);
        Require(!encoded || encoded->size() <= 255, "a value fits the buffer");
        for (const NumberTest& test : Tests)
            if (const auto n = AcceptedNumber(value, test))
                Require((!test.Min || *n >= *test.Min) && (!test.Max || *n <= *test.Max),
                        "an accepted value is within its test's bounds");
        before.push_back(value);
    }
    if (rest.empty())
        return;
    const std::size_t chosen = static_cast<std::uint8_t>(rest[0]) % probes.size();
    const std::wstring value = SafeValue(rest.substr(1));
    const WriteStatus status =
        profile.Write(probes[chosen].Section, probes[chosen].Key, value, ini);
    if (status != WriteStatus::Written) {
        Require(files.Get(ini) == std::string(file), "a refused write leaves the file");
        return;
    }
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const std::wstring now = profile.Read(probes[i].Section, probes[i].Key, ini, 256);
        if (i == chosen)
            Require(now == value, "a written value reads back");
        else if (probes[i].Section != probes[chosen].Section || probes[i].Key != probes[chosen].Key)
            Require(now == before[i], "a write leaves the other keys");
    }
}

} // namespace
} // namespace varonel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varonel::fuzz;
    // The first byte chooses what the rest is: a number's text, one byte a character or two
    // bytes a character, or a settings file and a value to write into it.
    if (size == 0)
        return 0;
    const std::string_view rest = Bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        std::wstring text;
        for (const char b : rest)
            text += static_cast<wchar_t>(static_cast<std::uint8_t>(b));
        CheckNumberRule(text);
        break;
    }
    case 1: {
        std::wstring text;
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            text += static_cast<wchar_t>(static_cast<std::uint8_t>(rest[i]) |
                                         (static_cast<std::uint8_t>(rest[i + 1]) << 8));
        CheckNumberRule(text);
        break;
    }
    default:
        CheckProfile(rest);
    }
    return 0;
}
