// The settings-file rules the program relies on, checked against the platform's profile.
#include "contract/PlatformFixture.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class ProfileContract : public ::testing::Test {
protected:
    std::unique_ptr<PlatformFixture> fixture = MakePlatformFixture();
    Platform os = fixture->Services();
    std::wstring ini = fixture->Folder() + L"Varonel.Ini";

    std::wstring Read(std::wstring_view section, std::wstring_view key) {
        return os.profile.Read(section, key, ini, 256);
    }
    void PutIni(const std::string& bytes) { fixture->PutBytes(L"Varonel.Ini", bytes); }
    // Makes folders in the test's folder, deep enough that a settings file in the last one has
    // a full path of `length` characters; gives that file's name relative to the test's folder.
    std::wstring DeepIni(std::size_t length) {
        const std::wstring name = L"Varonel.Ini";
        std::size_t left = length - fixture->Folder().size() - name.size();
        std::wstring folders;
        for (; left > 30; left -= 11) {
            folders += L"0123456789\\";
            fixture->PutFolder(folders);
        }
        folders += std::wstring(left - 1, L'd') + L"\\";
        fixture->PutFolder(folders);
        return folders + name;
    }
};

TEST_F(ProfileContract, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(Read(L"Main", L"List"), L"");
    PutIni("[Main]\r\nType=3\r\n");
    EXPECT_EQ(Read(L"Icon", L"Type"), L"");
    EXPECT_EQ(Read(L"Main", L"Point"), L"");
    EXPECT_EQ(Read(L"Main", L"Type"), L"3");
}

TEST_F(ProfileContract, NamesMatchRegardlessOfCase) {
    PutIni("[mAIN]\r\nfileno=12\r\n");
    EXPECT_EQ(Read(L"Main", L"FileNo"), L"12");
    EXPECT_EQ(Read(L"MAIN", L"FILENO"), L"12");
}

// A lone CR ends a line as CR LF and a lone LF do: "StartUp=1<CR>Make=1" holds two keys.
TEST_F(ProfileContract, EveryLineEndEndsAKey) {
    for (const char* end : {"\r\n", "\r", "\n", "\r\r\n", "\n\r"}) {
        const std::string e = end;
        PutIni("[Main]" + e + "StartUp=1" + e + "Make=1" + e + "[Icon]" + e + "Time=5" + e);
        const std::string shown = ::testing::PrintToString(e);
        EXPECT_EQ(Read(L"Main", L"StartUp"), L"1") << shown;
        EXPECT_EQ(Read(L"Main", L"Make"), L"1") << shown;
        EXPECT_EQ(Read(L"Icon", L"Time"), L"5") << shown;
    }
    // A write keeps the other keys of such a file apart.
    PutIni("[Main]\rStartUp=1\rMake=1");
    ASSERT_EQ(os.profile.Write(L"Main", L"After", L"x", ini), WriteStatus::Written);
    EXPECT_EQ(Read(L"Main", L"StartUp"), L"1");
    EXPECT_EQ(Read(L"Main", L"Make"), L"1");
    EXPECT_EQ(Read(L"Main", L"After"), L"x");
}

TEST_F(ProfileContract, BlanksAndOnePairOfEnclosingQuotesAreRemoved) {
    struct Case {
        const char* stored;
        const wchar_t* read;
    } cases[] = {
        {"   7   ", L"7"},       {"\"C:\\Program Files\\x.exe\"", L"C:\\Program Files\\x.exe"},
        {"' 3'", L" 3"},         {"\"\"quoted\"\"", L"\"quoted\""},
        {"\"open", L"\"open"},   {"\"mixed'", L"\"mixed'"},
        {"a \"b\"", L"a \"b\""},
    };
    for (const auto& c : cases) {
        PutIni(std::string("[Main]\r\nAfter=") + c.stored + "\r\n");
        EXPECT_EQ(Read(L"Main", L"After"), c.read) << c.stored;
    }
}

TEST_F(ProfileContract, ValueIsCutTo255BytesWithoutSplittingACharacter) {
    const std::string hyou = "\x95\x5C"; // 表 in code page 932: its second byte is a backslash
    std::string ascii(300, 'a');
    std::string doubles;
    for (int i = 0; i < 150; ++i)
        doubles += hyou;

    PutIni("[Main]\r\nA=" + ascii + "\r\nB=" + doubles + "\r\nC=x" + doubles + "\r\n");
    EXPECT_EQ(Read(L"Main", L"A"), std::wstring(255, L'a'));
    // 255 bytes end in the first half of the 128th character: that half is dropped.
    EXPECT_EQ(Read(L"Main", L"B"), std::wstring(127, L'表'));
    // One single-byte character first: 1 + 127 double-byte characters fill 255 bytes exactly.
    EXPECT_EQ(Read(L"Main", L"C"), L"x" + std::wstring(127, L'表'));
}

TEST_F(ProfileContract, WriteCreatesFileSectionAndKeyAndReplacesInPlace) {
    ASSERT_EQ(os.profile.Write(L"Main", L"FileNo", L"-1", ini), WriteStatus::Written);
    ASSERT_EQ(os.profile.Write(L"Main", L"List", L"写真.lst", ini), WriteStatus::Written);
    ASSERT_EQ(os.profile.Write(L"Icon", L"Time", L"60", ini), WriteStatus::Written);
    ASSERT_EQ(os.profile.Write(L"main", L"fileno", L"7", ini), WriteStatus::Written);

    EXPECT_EQ(Read(L"Main", L"FileNo"), L"7");
    EXPECT_EQ(Read(L"Main", L"List"), L"写真.lst");
    EXPECT_EQ(Read(L"Icon", L"Time"), L"60");
    const std::string bytes = fixture->GetBytes(L"Varonel.Ini").value_or("");
    EXPECT_NE(bytes.find("\x8E\xCA\x90\x5E.lst"), std::string::npos) << "stored in code page 932";
    EXPECT_EQ(bytes.find("-1"), std::string::npos) << "the old value was replaced";
}

// The profile functions hold the full path in MAX_PATH characters: a settings file whose path
// is that long or longer reads as missing and is never written, and the program can tell so
// beforehand. A path the code page cannot hold is reached through the wide functions.
TEST_F(ProfileContract, SettingsFileBeyondTheReachOfTheProfileFunctions) {
    const std::wstring longest = fixture->Folder() + DeepIni(LongestProfilePath);
    ASSERT_EQ(longest.size(), LongestProfilePath);
    EXPECT_TRUE(os.profile.Reachable(longest));
    ASSERT_EQ(os.profile.Write(L"Main", L"FileNo", L"3", longest), WriteStatus::Written);
    EXPECT_EQ(os.profile.Read(L"Main", L"FileNo", longest, 256), L"3");

    const std::wstring name = DeepIni(LongestProfilePath + 1);
    const std::wstring tooLong = fixture->Folder() + name;
    ASSERT_EQ(tooLong.size(), LongestProfilePath + 1);
    EXPECT_FALSE(os.profile.Reachable(tooLong));
    fixture->PutBytes(name, "[Main]\r\nFileNo=3\r\n");
    EXPECT_EQ(os.profile.Read(L"Main", L"FileNo", tooLong, 256), L"");
    EXPECT_EQ(os.profile.Write(L"Main", L"FileNo", L"4", tooLong), WriteStatus::Failed);
    EXPECT_EQ(fixture->GetBytes(name), "[Main]\r\nFileNo=3\r\n") << "left as it was";

    EXPECT_TRUE(os.profile.Reachable(ini));
    fixture->PutFolder(L"\uD55C\u00F8\U0001F600");
    const std::wstring far = fixture->Folder() + L"\uD55C\u00F8\U0001F600\\Varonel.Ini";
    EXPECT_TRUE(os.profile.Reachable(far));
    ASSERT_EQ(os.profile.Write(L"Main", L"FileNo", L"3", far), WriteStatus::Written);
    EXPECT_EQ(os.profile.Read(L"Main", L"FileNo", far, 256), L"3");
    EXPECT_EQ(fixture->GetBytes(L"\uD55C\u00F8\U0001F600\\Varonel.Ini"), "[Main]\r\nFileNo=3\r\n")
        << "ANSI values keep the ANSI form";
}

// A value the code page cannot hold turns the file to UTF-16 (FF FE first), which keeps every
// value it held and holds any text whole from then on; until then the file stays ANSI.
TEST_F(ProfileContract, ValuesTheCodePageCannotHoldTurnTheFileToUtf16) {
    ASSERT_EQ(os.profile.Write(L"Main", L"After", L"notepad.exe", ini), WriteStatus::Written);
    ASSERT_EQ(os.profile.Write(L"Main", L"List", L"写真.Lst", ini), WriteStatus::Written);
    EXPECT_EQ(fixture->GetBytes(L"Varonel.Ini"),
              "[Main]\r\nAfter=notepad.exe\r\nList=\x8E\xCA\x90\x5E.Lst\r\n");
    const std::wstring after = L"C:\\caf\u00E9\\\uD55C \U0001F600 e\u0301.exe";
    ASSERT_EQ(os.profile.Write(L"Main", L"After", after, ini), WriteStatus::Written);
    EXPECT_EQ(fixture->GetBytes(L"Varonel.Ini")->substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Read(L"Main", L"After"), after);
    EXPECT_EQ(Read(L"Main", L"List"), L"写真.Lst") << "what the file held is kept";
    ASSERT_EQ(os.profile.Write(L"StartUp", L"List", L"\u00D8.Lst", ini), WriteStatus::Written);
    ASSERT_EQ(os.profile.Write(L"Main", L"FileNo", L"2", ini), WriteStatus::Written);
    EXPECT_EQ(fixture->GetBytes(L"Varonel.Ini")->substr(0, 2), "\xFF\xFE") << "and stays UTF-16";
    EXPECT_EQ(Read(L"StartUp", L"List"), L"\u00D8.Lst");
    EXPECT_EQ(Read(L"Main", L"FileNo"), L"2");
    EXPECT_EQ(Read(L"Main", L"After"), after);
    // The buffer counts characters in this form; a pair is never cut in half.
    const std::wstring emoji = L"\U0001F600";
    std::wstring many;
    for (int i = 0; i < 200; ++i)
        many += emoji;
    ASSERT_EQ(os.profile.Write(L"Main", L"After", many, ini), WriteStatus::Written);
    std::wstring cut;
    for (int i = 0; i < 127; ++i)
        cut += emoji;
    EXPECT_EQ(os.profile.Read(L"Main", L"After", ini, 256), cut);
}

} // namespace
} // namespace varonel::testing
