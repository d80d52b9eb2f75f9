/*
 * Checks how number, flag and text settings are read from the ini file and written back, including
 * the values that are refused. The cases build their own AppFixture, put ini text into it with Ini
 * and read through the fixture's Settings(), so nothing stored by one case reaches the next. A
 * refused or missing number gives the key's default, or no value where the key has none; it is not
 * pulled to the nearest bound.
 */
#include "core/Settings.h"

#include "native/AppFixture.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

struct NumberCase {
    NumberKey key;
    const char* stored; // nullptr: the key is missing
    // Empty for a key without a default, such as ListFormWidth, where a refused text gives no
    // number at all.
    std::optional<int> expected;
};

// The section is left out, so FileNo of the main list and of the start-up list read alike in a
// failure message.
std::string Describe(const NumberCase& c) {
    return Ascii(c.key.Key) + "=" + (c.stored ? c.stored : "(missing)");
}

TEST(AcceptedNumber, AValueBeyondTheIntRangeIsNeverAccepted) {
    // No bounds and room for 40 characters, so only the range of int is left to refuse these
    // texts.
    const NumberTest unbounded{LengthRule::AtMost, 40, std::nullopt, std::nullopt};
    EXPECT_EQ(AcceptedNumber(L"2147483647", unbounded), 2147483647);
    // Written as a difference because 2147483648 does not fit an int, even with a minus sign
    // before it.
    EXPECT_EQ(AcceptedNumber(L"-2147483648", unbounded), -2147483647 - 1);
    EXPECT_EQ(AcceptedNumber(L"2147483648", unbounded), std::nullopt);
    EXPECT_EQ(AcceptedNumber(L"99999999999999999999", unbounded), std::nullopt);
}

TEST(SettingsKeys, EveryNumberKeyAppliesItsTestAndDefault) {
    using namespace keys;
    // The form of the text counts as well as its value: for ResidentIndex the five characters of
    // 00042 give 42, but the six of 000042 give the default 0. Halves go to the even neighbour, so
    // 12.5 gives 12 and 99.5 gives 100. For SwitchSeconds 10000 gives the default 60, not the
    // largest accepted 9999.
    const NumberCase cases[] = {
        {StartUpMode, "3", 3},
        {StartUpMode, "0", 0},
        {StartUpMode, "4", 0},
        {StartUpMode, "12", 0},
        {StartUpMode, "-1", 0},
        {StartUpMode, "x", 0},
        {StartUpMode, "", 0},
        {StartUpMode, nullptr, 0},
        {MakeOnly, "1", 1},
        {MakeOnly, "2", 0},
        {MakeOnly, nullptr, 0},
        {SwitchSeconds, "9999", 9999},
        {SwitchSeconds, "10000", 60},
        {SwitchSeconds, "123456", 60},
        {SwitchSeconds, "0", 0},
        {SwitchSeconds, "-20", -20},
        {SwitchSeconds, "-9999", -9999},
        {SwitchSeconds, "12.5", 12},
        {SwitchSeconds, "99.5", 100},
        {SwitchSeconds, "abc", 60},
        {SwitchSeconds, nullptr, 60},
        {MainList.FileNo, "5000", 5000},
        {MainList.FileNo, "5001", 0},
        {MainList.FileNo, "12345", 0},
        {MainList.FileNo, "-999", -999},
        {MainList.FileNo, "2.5", 2},
        {MainList.FileNo, "-1", -1},
        {StartUpList.FileNo, "5000", 5000},
        {StartUpList.FileNo, "-4", -4},
        {StartUpList.FileNo, "5001", 0},
        {MainList.Type, "8", 8},
        {MainList.Type, "9", 9},
        {MainList.Type, "10", 10},
        {MainList.Type, "11", 0},
        {MainList.Type, "08", 0},
        {MainList.Type, "-0", 0},
        {MainList.Type, "1.", 0},
        {MainList.Type, "' 3'", 0},
        {MainList.Point, "4", 4},
        {StartUpList.Type, "5", 5},
        {StartUpList.Point, "-", 0},
        {ResidentIndex, "5000", 5000},
        {ResidentIndex, "5001", 0},
        {ResidentIndex, "-3", -3},
        {ResidentIndex, "00042", 42},
        {ResidentIndex, "000042", 0},
        {ResidentIndex, nullptr, 0},
        {ListFormWidth, "40000", 40000},
        {ListFormWidth, "3000", 3000},
        {ListFormWidth, "100000", {}},
        {ListFormWidth, "abc", {}},
        {ListFormHeight, "9000", 9000},
        {ListFormHeight, nullptr, {}},
    };
    for (const auto& c : cases) {
        AppFixture f;
        // With nullptr no ini text is written at all; the empty text differs, as the key is then
        // present with nothing after its equals sign.
        if (c.stored)
            f.Ini("[" + Ascii(c.key.Section) + "]\r\n" + Ascii(c.key.Key) + "=" + c.stored +
                  "\r\n");
        EXPECT_EQ(ReadNumber(f.app.Settings(), c.key), c.expected) << Describe(c);
    }
}

TEST(SettingsKeys, FlagsMeanZeroOnlyForTheExactTextZero) {
    const struct {
        const char* stored;
        bool zero;
    } cases[] = {{"0", true},     {"1", false}, {"00", false},
                 {"' 0'", false}, {"x", false}, {nullptr, false}};
    // These keys are all looked up in the [Icon] section written below. A key of another section
    // would count as missing here and fail its case of "0".
    for (const FlagKey& key : {keys::TimedSwitching, keys::ClickSwitching, keys::ListOrder}) {
        for (const auto& c : cases) {
            AppFixture f;
            if (c.stored)
                f.Ini("[Icon]\r\n" + Ascii(key.Key) + "=" + c.stored + "\r\n");
            EXPECT_EQ(ReadZeroFlag(f.app.Settings(), key), c.zero)
                << (c.stored ? c.stored : "(missing)");
        }
    }
}

TEST(Settings, WrittenValuesReadBack) {
    AppFixture f;
    WriteNumber(f.app.Settings(), keys::MainList.FileNo, -1);
    WriteZeroFlag(f.app.Settings(), keys::TimedSwitching, true);
    WriteZeroFlag(f.app.Settings(), keys::ListOrder, false);
    WriteText(f.app.Settings(), keys::AfterCommand, L"");
    EXPECT_EQ(*ReadNumber(f.app.Settings(), keys::MainList.FileNo), -1);
    EXPECT_TRUE(ReadZeroFlag(f.app.Settings(), keys::TimedSwitching));
    EXPECT_FALSE(ReadZeroFlag(f.app.Settings(), keys::ListOrder));
    const std::string ini = f.IniBytes();
    EXPECT_NE(ini.find("FileNo=-1"), std::string::npos);
    // A missing flag reads as not zero as well, so the read above cannot show that false was
    // stored; the 1 in the bytes does.
    EXPECT_NE(ini.find("List=1"), std::string::npos);
    EXPECT_NE(ini.find("After="), std::string::npos) << "an empty value still writes the key";
}

TEST(Settings, AfterCommandLosesOnePairOfEnclosingQuotes) {
    AppFixture f;
    f.Ini("[Main]\r\nAfter=\"C:\\Tools\\notify.exe\"\r\n");
    EXPECT_EQ(ReadText(f.app.Settings(), keys::AfterCommand), L"C:\\Tools\\notify.exe");
}

TEST(LoadListSettings, DefaultsForAnEmptyOrMissingFile) {
    // A file that does not exist and one of no length must both end in the same defaults.
    for (bool emptyFile : {false, true}) {
        AppFixture f;
        if (emptyFile)
            f.Ini("");
        const ListSettings s = LoadListSettings(f.app.Settings(), keys::Main);
        EXPECT_EQ(s.FileNo, 0);
        EXPECT_EQ(s.Type, 0);
        EXPECT_EQ(s.Point, 0);
        EXPECT_EQ(s.List, L"");
    }
}

TEST(LoadListSettings, ReadsItsOwnSectionAndChecksEachKeyAlone) {
    AppFixture f;
    // The sections fail in different keys, Type in the first, FileNo and Point in the second, so a
    // value taken from the wrong section shows up. The first list name is stored as double-byte
    // Japanese text; its last byte 5E would be a caret if read on its own.
    f.Ini("[Main]\r\nFileNo=12\r\nType=11\r\nPoint=4\r\nList=\x8E\xCA\x90\x5E.lst\r\n"
          "[StartUp]\r\nFileNo=5001\r\nType=3\r\nPoint=x\r\nList=logon.lst\r\n");
    const ListSettings main = LoadListSettings(f.app.Settings(), keys::Main);
    EXPECT_EQ(main.FileNo, 12);
    EXPECT_EQ(main.Type, 0) << "11 fails its test";
    EXPECT_EQ(main.Point, 4);
    EXPECT_EQ(main.List, L"写真.lst");
    const ListSettings logon = LoadListSettings(f.app.Settings(), keys::StartUp);
    EXPECT_EQ(logon.FileNo, 0);
    EXPECT_EQ(logon.Type, 3);
    EXPECT_EQ(logon.Point, 0);
    EXPECT_EQ(logon.List, L"logon.lst");
}

} // namespace
} // namespace varonel::testing
