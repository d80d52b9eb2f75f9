// The file-system rules the program relies on, checked against the platform's files.
#include "contract/PlatformFixture.h"
#include "core/ListFile.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class FilesContract : public ::testing::Test {
protected:
    std::unique_ptr<PlatformFixture> fixture = MakePlatformFixture();
    Platform os = fixture->Services();
    std::wstring dir = fixture->Folder();

    std::vector<std::wstring> Lines(const std::wstring& name) {
        std::vector<std::wstring> lines;
        EXPECT_EQ(os.files.ReadLines(dir + name,
                                     [&](std::wstring_view line) {
                                         lines.emplace_back(line);
                                         return true;
                                     }),
                  ReadStatus::Read);
        return lines;
    }
};

TEST_F(FilesContract, NormalFileLookup) {
    for (const auto* name : {L"plain.bmp", L"readonly.bmp", L"hidden.bmp", L"system.bmp"})
        fixture->PutBytes(name, "BM");
    fixture->SetReadOnly(L"readonly.bmp");
    fixture->SetHidden(L"hidden.bmp");
    fixture->SetSystem(L"system.bmp");
    fixture->PutFolder(L"folder.jpg");

    EXPECT_TRUE(os.files.IsNormalFile(dir + L"plain.bmp"));
    EXPECT_TRUE(os.files.IsNormalFile(dir + L"PLAIN.BMP")) << "names match regardless of case";
    EXPECT_TRUE(os.files.IsNormalFile(dir + L"readonly.bmp"));
    EXPECT_FALSE(os.files.IsNormalFile(dir + L"hidden.bmp"));
    EXPECT_FALSE(os.files.IsNormalFile(dir + L"system.bmp"));
    EXPECT_FALSE(os.files.IsNormalFile(dir + L"folder.jpg"));
    EXPECT_FALSE(os.files.IsNormalFile(dir + L"missing.bmp"));
    EXPECT_FALSE(os.files.IsNormalFile(L""));
}

// Many paths at once, as a list is read: a long list's look-ups may be shared out, and each
// answer must still be the look-up's own, in its place.
TEST_F(FilesContract, ManyLookupsAnswerAsOneLookupEach) {
    fixture->PutFolder(L"many");
    for (const auto* name : {L"many\\plain.jpg", L"many\\hidden.jpg", L"many\\system.jpg",
                             L"many\\readonly.jpg", L"many\\表示.jpg"})
        fixture->PutBytes(name, "x");
    fixture->SetHidden(L"many\\hidden.jpg");
    fixture->SetSystem(L"many\\system.jpg");
    fixture->SetReadOnly(L"many\\readonly.jpg");
    fixture->PutFolder(L"many\\folder.jpg");
    fixture->SetCurrentFolder(dir + L"many");
    const struct {
        std::wstring path;
        bool normal;
    } cases[] = {
        {dir + L"many\\plain.jpg", true},
        {dir + L"many\\hidden.jpg", false},
        {dir + L"many\\system.jpg", false},
        {dir + L"many\\folder.jpg", false},
        {dir + L"many\\readonly.jpg", true},
        {dir + L"many\\表示.jpg", true},
        {dir + L"MANY\\PLAIN.JPG", true},
        {dir + L"many\\missing.jpg", false},
        {dir + L"many\\p*.jpg", false},
        {L"plain.jpg", true},
        {L"", false},
    };
    // As many as a long list asks, the cases in turn.
    std::vector<std::wstring_view> asked;
    for (int round = 0; round < 300; ++round)
        for (const auto& c : cases)
            asked.push_back(c.path);
    const std::vector<bool> normal = os.files.AreNormalFiles(asked);
    ASSERT_EQ(normal.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const auto& c = cases[i % std::size(cases)];
        ASSERT_EQ(normal[i], c.normal) << i << " " << ::testing::PrintToString(c.path);
    }
    for (const auto& c : cases)
        EXPECT_EQ(os.files.IsNormalFile(c.path), c.normal) << ::testing::PrintToString(c.path);
}

// Windows opens its devices under these names in any folder: NUL would read as an empty
// picture, COM1 opens a serial port.
TEST_F(FilesContract, DeviceNamesAreNoPictureEntries) {
    fixture->PutBytes(L"NULL.jpg", "BM");
    EXPECT_TRUE(IsPictureEntry(os.files, dir + L"NULL.jpg"));
    for (const auto* name : {L"NUL.jpg", L"con.bmp", L"COM1.jpg", L"lpt1 .JPG", L"aux..bmp"})
        EXPECT_FALSE(IsPictureEntry(os.files, dir + name))
            << ::testing::PrintToString(std::wstring(name));
}

TEST_F(FilesContract, WildcardsHaveNoPatternMeaning) {
    fixture->PutBytes(L"a.bmp", "BM");
    EXPECT_FALSE(os.files.IsNormalFile(dir + L"*.bmp"));
    EXPECT_FALSE(os.files.IsNormalFile(dir + L"?.bmp"));
    EXPECT_FALSE(os.files.IsNormalFile(dir + L"a.bm?"));
}

TEST_F(FilesContract, RelativePathIsTakenFromTheCurrentFolder) {
    fixture->PutBytes(L"here.jpg", "x");
    fixture->SetCurrentFolder(dir);
    EXPECT_TRUE(os.files.IsNormalFile(L"here.jpg"));
    EXPECT_FALSE(os.files.IsNormalFile(L"there.jpg"));
}

TEST_F(FilesContract, JapaneseNamesAreFound) {
    fixture->PutFolder(L"写真");
    fixture->PutBytes(L"写真\\表示.jpg", "x");
    EXPECT_TRUE(os.files.IsNormalFile(dir + L"写真\\表示.jpg"));
}

TEST_F(FilesContract, ListsNormalFilesByExtensionRegardlessOfCase) {
    for (const auto* name : {L"a.lst", L"B.LST", L"c.Lst", L"hidden.lst", L"system.lst", L"d.lstx",
                             L"e.txt", L"表.lst"})
        fixture->PutBytes(name, "");
    fixture->SetHidden(L"hidden.lst");
    fixture->SetSystem(L"system.lst");
    fixture->PutFolder(L"folder.lst");

    auto names = os.files.ListNormalFiles(dir, L".lst");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"B.LST", L"a.lst", L"c.Lst", L"表.lst"}));
}

TEST_F(FilesContract, LinesEndAtCrLfOrLoneCrButNotAtLoneLf) {
    fixture->PutBytes(L"l.lst", "one\r\ntwo\rthree\nstill three\r\n\r\nlast");
    EXPECT_EQ(Lines(L"l.lst"),
              (std::vector<std::wstring>{L"one", L"two", L"three\nstill three", L"", L"last"}));

    fixture->PutBytes(L"t.lst", "only\r\n");
    EXPECT_EQ(Lines(L"t.lst"), std::vector<std::wstring>{L"only"}) << "no line after the last end";
    fixture->PutBytes(L"z.lst", "");
    EXPECT_TRUE(Lines(L"z.lst").empty());
}

TEST_F(FilesContract, ReadingStopsWhenTheVisitorSaysSo) {
    fixture->PutBytes(L"l.lst", "1\r\n2\r\n3\r\n");
    int seen = 0;
    os.files.ReadLines(dir + L"l.lst", [&](std::wstring_view) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(os.files.ReadLines(dir + L"none.lst", [](std::wstring_view) { return true; }),
              ReadStatus::NotFound);
}

TEST_F(FilesContract, ReplaceWritesCrLfAfterEveryLineInCodePage932) {
    const std::wstring path = dir + L"l.lst";
    ASSERT_TRUE(os.files.ReplaceLines(path, {L"C:\\写真\\表.bmp", L"b.jpg"}).Ok());
    EXPECT_EQ(fixture->GetBytes(L"l.lst"), "C:\\\x8E\xCA\x90\x5E\\\x95\x5C.bmp\r\nb.jpg\r\n");
    EXPECT_EQ(Lines(L"l.lst"), (std::vector<std::wstring>{L"C:\\写真\\表.bmp", L"b.jpg"}));

    ASSERT_TRUE(os.files.ReplaceLines(path, {}).Ok());
    EXPECT_EQ(fixture->GetBytes(L"l.lst"), "");
    EXPECT_EQ(fixture->EntryCount(), 1u) << "nothing is left beside the list";
}

TEST_F(FilesContract, FailedReplaceKeepsTheOldContent) {
    fixture->PutBytes(L"l.lst", "old\r\n");
    // A lone surrogate is no character: neither form of a list can hold it.
    const std::wstring lone = std::wstring(L"a") + static_cast<wchar_t>(0xD800) + L".bmp";
    EXPECT_FALSE(os.files.IsRepresentable(lone));
    const auto unrepresentable = os.files.ReplaceLines(dir + L"l.lst", {L"ok.bmp", lone});
    EXPECT_EQ(unrepresentable.Status, WriteStatus::Unrepresentable);
    EXPECT_EQ(unrepresentable.Line, 1u);
    EXPECT_EQ(fixture->GetBytes(L"l.lst"), "old\r\n");

    fixture->SetReadOnly(L"l.lst");
    EXPECT_EQ(os.files.ReplaceLines(dir + L"l.lst", {L"new.bmp"}).Status, WriteStatus::Failed);
    EXPECT_EQ(fixture->GetBytes(L"l.lst"), "old\r\n");
    EXPECT_EQ(fixture->EntryCount(), 1u) << "nothing is left beside the list";
}

// A folder left where the new content is first written, or a file of that name another program
// holds open, never stops a list from being saved, and stays as it was.
TEST_F(FilesContract, WhatStandsWhereTheNewListGoesDoesNotStopTheReplace) {
    fixture->PutBytes(L"a.lst", "old\r\n");
    fixture->PutFolder(L"a.lst.~new");
    fixture->PutBytes(L"b.lst", "old\r\n");
    fixture->PutBytes(L"b.lst.~new", "held");
    fixture->Lock(L"b.lst.~new");
    const std::size_t entries = fixture->EntryCount();
    for (const auto* name : {L"a.lst", L"b.lst"})
        for (const auto* entry : {L"first.bmp", L"second.bmp"}) {
            const std::wstring shown = std::wstring(name) + L" " + entry;
            ASSERT_TRUE(os.files.ReplaceLines(dir + name, {entry}).Ok())
                << ::testing::PrintToString(shown);
            EXPECT_EQ(Lines(name), std::vector<std::wstring>{entry})
                << ::testing::PrintToString(shown);
        }
    EXPECT_EQ(fixture->GetBytes(L"b.lst.~new"), "held");
    EXPECT_EQ(fixture->EntryCount(), entries) << "nothing else is left beside the lists";
}

// What a list file's name may end in before its extension: the file system keeps a blank or a
// dot there, and takes DEL like any other character.
TEST_F(FilesContract, ListNamesEndingInABlankADotOrHoldingDelAreFilesOfTheirOwn) {
    const std::vector<std::wstring> names = {L"holiday .Lst", L"holiday..Lst", L"a\x7F.Lst",
                                             L"holiday.Lst"};
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(os.files.ReplaceLines(dir + names[i], {std::to_wstring(i)}).Ok())
            << ::testing::PrintToString(names[i]);
    auto listed = os.files.ListNormalFiles(dir, L".lst");
    std::sort(listed.begin(), listed.end());
    auto expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Lines(names[i]), std::vector<std::wstring>{std::to_wstring(i)});
}

// A picture on a drive that is not there cannot be told gone: its line stays in the list.
TEST_F(FilesContract, APictureOnADriveThatIsNotThereKeepsItsLine) {
    EXPECT_TRUE(os.files.IsReachableRoot(PathRoot(dir)));
    const std::wstring away = fixture->UnreachableDrive();
    ASSERT_FALSE(away.empty());
    EXPECT_FALSE(os.files.IsReachableRoot(away));
    fixture->PutBytes(L"here.bmp", "BM");
    const std::vector<std::wstring> lines = {away + L"usb\\x.bmp", dir + L"here.bmp",
                                             dir + L"gone.bmp"};
    ASSERT_TRUE(os.files.ReplaceLines(dir + L"l.lst", lines).Ok());
    const PictureList read = ReadPictureList(os.files, dir + L"l.lst");
    EXPECT_EQ(read.Entries, std::vector<std::wstring>{dir + L"here.bmp"});
    ASSERT_TRUE(WritePictureList(os.files, dir + L"l.lst", read.Entries, read.Rest).Ok());
    EXPECT_EQ(Lines(L"l.lst"),
              (std::vector<std::wstring>{away + L"usb\\x.bmp", dir + L"here.bmp"}));
}

// Characters the code page holds only as a look-alike: written in ANSI, they would read back
// as another character, so a path holding one would name another file ("¥" reads as "\").
// Such a list is written in UTF-8 and reads back as it was.
TEST_F(FilesContract, CharactersTheCodePageOnlyApproximatesGoToTheUtf8Form) {
    for (const wchar_t c : {L'\u00A2', L'\u00A3', L'\u00A5', L'\u00AC', L'\u2014', L'\u2016',
                            L'\u203E', L'\u2212', L'\u301C'}) {
        const std::wstring text = std::wstring(L"C:\\") + c + L"\\a.jpg";
        EXPECT_TRUE(os.files.IsRepresentable(text)) << std::hex << int{c};
        ASSERT_TRUE(os.files.ReplaceLines(dir + L"l.lst", {text}).Ok()) << std::hex << int{c};
        EXPECT_EQ(fixture->GetBytes(L"l.lst")->substr(0, 3), "\xEF\xBB\xBF") << std::hex << int{c};
        EXPECT_EQ(Lines(L"l.lst"), std::vector<std::wstring>{text}) << std::hex << int{c};
    }
    // Their look-alikes themselves are the code page's own: such a list stays ANSI.
    for (const wchar_t c : {L'\uFFE0', L'\uFFE1', L'\\', L'\uFFE2', L'\u2015', L'\u2225', L'~',
                            L'\uFF0D', L'\uFF5E'}) {
        ASSERT_TRUE(os.files.ReplaceLines(dir + L"l.lst", {std::wstring(1, c)}).Ok());
        EXPECT_NE(fixture->GetBytes(L"l.lst")->substr(0, 3), "\xEF\xBB\xBF") << std::hex << int{c};
        EXPECT_EQ(Lines(L"l.lst"), std::vector<std::wstring>{std::wstring(1, c)})
            << std::hex << int{c};
    }
}

// Names from every corner of what Windows allows, each through a list written and read back.
// A list the code page holds whole is byte for byte the ANSI form; any other is the UTF-8 form.
TEST_F(FilesContract, ListsHoldEveryNameInTheFormItNeeds) {
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        std::wstring line;
        std::string bytes; // the whole file for a list of this one line
    } cases[] = {
        {L"C:\\写真\\表.bmp", "C:\\\x8E\xCA\x90\x5E\\\x95\x5C.bmp\r\n"},
        // Half-width ﾃｩ in code page 932 is C3 A9, which is also "é" in UTF-8: without the mark
        // it stays ﾃｩ.
        {L"C:\\\uFF83\uFF69.jpg", "C:\\\xC3\xA9.jpg\r\n"},
        {L"C:\\caf\u00E9.jpg", mark + "C:\\caf\xC3\xA9.jpg\r\n"},
        {L"C:\\\u00F8re\\\u00DCn\u00EF.bmp", mark + "C:\\\xC3\xB8re\\\xC3\x9Cn\xC3\xAF.bmp\r\n"},
        {L"C:\\\uD55C\uAD6D.png", mark + "C:\\\xED\x95\x9C\xEA\xB5\xAD.png\r\n"},
        {L"C:\\\U0001F600 smile.png", mark + "C:\\\xF0\x9F\x98\x80 smile.png\r\n"},
        {L"C:\\cafe\u0301.jpg", mark + "C:\\cafe\xCC\x81.jpg\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        ASSERT_TRUE(os.files.ReplaceLines(dir + L"l.lst", {c.line}).Ok());
        EXPECT_EQ(fixture->GetBytes(L"l.lst"), c.bytes);
        EXPECT_EQ(Lines(L"l.lst"), std::vector<std::wstring>{c.line});
    }
    // One line the code page cannot hold puts the whole list in UTF-8, every line still whole.
    std::vector<std::wstring> all;
    for (const auto& c : cases)
        all.push_back(c.line);
    ASSERT_TRUE(os.files.ReplaceLines(dir + L"l.lst", all).Ok());
    EXPECT_EQ(fixture->GetBytes(L"l.lst")->substr(0, 3), mark);
    EXPECT_EQ(Lines(L"l.lst"), all);
}

// In the UTF-8 form a line that is no UTF-8 names no file: it is left out, and the lines
// around it are read as ever.
TEST_F(FilesContract, MalformedUtf8LinesAreLeftOut) {
    fixture->PutBytes(L"l.lst", "\xEF\xBB\xBF"
                                "a\r\n"
                                "\xC0\xAF.bmp\r\n"         // overlong "/" in two bytes
                                "\xE0\x80\xAF.bmp\r\n"     // and in three
                                "\xF0\x8F\xBF\xBF.bmp\r\n" // U+FFFF in four
                                "\xED\xA0\x80.bmp\r\n"     // an encoded surrogate
                                "\xF4\x90\x80\x80.bmp\r\n" // past U+10FFFF
                                "\xE3\x81.bmp\r\n"         // cut short
                                "\x80.bmp\r\n"             // a lone continuation
                                "\xC3\xA9\r"
                                "\xE3\x81"); // cut at the end of the file
    EXPECT_EQ(Lines(L"l.lst"), (std::vector<std::wstring>{L"a", L"\u00E9"}));
    // Without the mark the same bytes are the code page's, as they always were.
    fixture->PutBytes(L"m.lst", "\xC3\xA9\r\n");
    EXPECT_EQ(Lines(L"m.lst"), std::vector<std::wstring>{L"\uFF83\uFF69"});
    // A file shorter than the mark, or only the mark.
    fixture->PutBytes(L"n.lst", "\xEF\xBB");
    EXPECT_EQ(Lines(L"n.lst").size(), 1u);
    fixture->PutBytes(L"o.lst", "\xEF\xBB\xBF");
    EXPECT_TRUE(Lines(L"o.lst").empty());
}

// The file is read in pieces: lines and line ends that cross a piece's end read as any other,
// and a line longer than any path is passed over without being kept.
TEST_F(FilesContract, LongLinesAndPieceBoundaries) {
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(mark.empty() ? "ANSI" : "UTF-8");
        std::string bytes = mark;
        // Line ends whose CR is the last byte of a piece, the first byte, and inside one.
        std::vector<std::wstring> expected;
        for (const std::size_t cr : {65535u, 2 * 65536u, 3 * 65536u + 100})
            while (bytes.size() < cr) {
                const std::size_t length = std::min<std::size_t>(cr - bytes.size(), 30000);
                bytes += std::string(length, 'a') + "\r\n";
                expected.emplace_back(length, L'a');
            }
        bytes += std::string(32767, 'b') + "\r\n"; // the longest path there can be
        expected.emplace_back(32767, L'b');
        bytes += std::string(32768, 'c') + "\r";        // one longer
        bytes += std::string(200000, 'd') + "\r\nlast"; // far longer
        expected.emplace_back(L"last");
        fixture->PutBytes(L"l.lst", bytes);
        EXPECT_EQ(Lines(L"l.lst"), expected);
    }
}

TEST_F(FilesContract, BytesThatAreNoCharacterNeverMatchAName) {
    fixture->PutBytes(L"l.lst", "a\x81 b.bmp\r\n"); // 0x81 needs a second byte of 0x40 or more
    const auto lines = Lines(L"l.lst");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L'\uFFFD'), std::wstring::npos);
}

} // namespace
} // namespace varonel::testing
