/*
 * Checks how a list file of picture paths becomes entries and goes back to disk, and the path
 * rules behind that, against files held in memory. Lines naming a visible picture that is there
 * become Entries; picture lines on an unreachable drive or share, and whatever follows the last
 * entry the limit allows, travel separately in Rest. WritePictureList restores those only when it
 * is handed the Rest of the earlier read, so a caller that edits a list has to read first and pass
 * Rest on. The remaining tests pin down device names, the file name part and the root of a path.
 */
#include "core/ListFile.h"

#include "base/DeviceNames.h"
#include "platform/memory/MemoryPlatform.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

// GoogleTest builds a new fixture for each test, so files, failures and unreachable roots set up
// in one test do not reach the next.
class ListFiles : public ::testing::Test {
protected:
    MemoryPlatform os;
    // Ends in a backslash because Picture and P append the name directly.
    const std::wstring dir = L"C:\\Pictures\\";
    const std::wstring list = L"C:\\Varonel\\a.lst";

    // Writes the same two bytes whatever the extension. Names such as b.Jpg are still expected to
    // be accepted, so an entry is judged by its path and the file's attributes, not by its
    // content.
    void Picture(const std::wstring& name) { os.files.Put(dir + name, "BM"); }
    std::wstring P(const std::wstring& name) { return dir + name; }
};

TEST_F(ListFiles, PictureEntryNeedsAPictureExtensionAndAnExistingNormalFile) {
    for (const auto* name :
         {L"a.bmp", L"b.Jpg", L"c.JPG", L"d.jpeg", L"e.gif", L"f.png", L"x.jpgx", L"x.png.txt"})
        Picture(name);
    // This file and the folder below have accepted extensions, so only the hidden attribute and
    // being a folder can explain their refusal.
    os.files.Put(dir + L"hidden.bmp", "BM", {.Hidden = true});
    os.files.PutFolder(dir + L"folder.jpg");
    const struct {
        // Holds a string rather than a pointer, since P returns a temporary that would be gone
        // before the loop reads it.
        std::wstring path;
        bool accepted;
    } cases[] = {
        {P(L"a.bmp"), true},        {P(L"b.Jpg"), true},       {P(L"c.JPG"), true},
        {P(L"d.jpeg"), true},       {P(L"e.gif"), true},       {P(L"f.png"), true},
        {P(L"x.jpgx"), false},      {P(L"x.png.txt"), false},  {P(L"a.bmp "), false},
        {P(L"missing.bmp"), false}, {P(L"hidden.bmp"), false}, {P(L"folder.jpg"), false},
        {P(L"*.bmp"), false},       {L"bmp", false},           {L"", false},
        {L".bmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPictureEntry(os.files, c.path), c.accepted) << ::testing::PrintToString(c.path);
}

// Every picture extension in any mix of cases; names that only contain one, or end in part of
// one, are none.
TEST_F(ListFiles, PictureExtensionsAreTakenWithoutRegardToCase) {
    const struct {
        const wchar_t* name;
        bool accepted;
    } cases[] = {
        {L"a.Bmp", true},     {L"b.dib", true},   {L"c.DIB", true},      {L"d.jPg", true},
        {L"e.JpEg", true},    {L"f.jpe", true},   {L"g.JPE", true},      {L"h.jfif", true},
        {L"i.JfIf", true},    {L"j.png", true},   {L"k.PnG", true},      {L"l.gif", true},
        {L"m.GIF", true},     {L"n.tif", true},   {L"o.TiF", true},      {L"p.tiff", true},
        {L"q.TIFF", true},    {L"r.jpgx", false}, {L"s.png.txt", false}, {L"t.tiff2", false},
        {L"u.pn", false},     {L"v.jfi", false},  {L"w.xpng", false},    {L"xpng", false},
        {L"y.ｐｎｇ", false}, // full-width letters are other characters
    };
    // Each file is created before its name is checked, so a refusal here comes from the name and
    // not from a missing file.
    for (const auto& c : cases) {
        Picture(c.name);
        EXPECT_EQ(IsPictureEntry(os.files, P(c.name)), c.accepted)
            << ::testing::PrintToString(std::wstring(c.name));
    }
    // A folder whose name has a picture extension, and a file without one inside it.
    os.files.Put(dir + L"album.png\\cover", "BM");
    // The only dot is in the folder's name. A search for the extension that did not stop at the
    // last backslash would look at the wrong component.
    EXPECT_FALSE(IsPictureEntry(os.files, dir + L"album.png\\cover"));
}

// Only the last component counts, so a picture inside a folder called CON is accepted. The number
// after COM or LPT is a single digit, 0 included: LPT0.bmp is refused and COM10.jpg is not. A
// leading blank makes an ordinary name, while a blank before the dot does not, as in "lpt1 .jpg".
TEST_F(ListFiles, DeviceNamesAreNoPictureEntriesEvenWhereSuchAFileExists) {
    const struct {
        std::wstring path;
        bool accepted;
    } cases[] = {
        {P(L"NUL.bmp"), false},     {P(L"CON.jpg"), false},    {L"C:\\COM1.jpg", false},
        {P(L"com9.JPG"), false},    {P(L"lpt1 .jpg"), false},  {P(L"Aux..bmp"), false},
        {P(L"prn.tar.jpg"), false}, {P(L"LPT0.bmp"), false},   {P(L"CONSOLE.jpg"), true},
        {P(L"COM10.jpg"), true},    {P(L"NULL.bmp"), true},    {P(L"xCON.jpg"), true},
        {P(L" NUL.jpg"), true},     {L"C:\\CON\\a.jpg", true},
    };
    for (const auto& c : cases) {
        // The file is put there even under a device name; without it the refusals would pass
        // merely because nothing exists at the path.
        os.files.Put(c.path, "BM");
        EXPECT_EQ(IsPictureEntry(os.files, c.path), c.accepted) << ::testing::PrintToString(c.path);
    }
}

TEST(DeviceNames, TheLastComponentUpToItsFirstDotOrColonWithoutTrailingBlanks) {
    for (const auto* device : {L"CON",          L"prn",
                               L"Aux",          L"nUl",
                               L"COM1",         L"com9",
                               L"LPT5",         L"COM\u00B9",
                               L"LPT\u00B3",    L"NUL.",
                               L"NUL.jpg",      L"NUL   .jpg",
                               L"NUL . jpg",    L"CON ",
                               L"COM1:",        L"NUL:.jpg",
                               L"C:NUL.jpg",    L"C:\\x\\NUL.jpg",
                               L"C:/x/NUL.jpg", L"\\\\server\\share\\aux.bmp",
                               L"NUL:x.jpg",    L"C:\\P\\COM1:x.jpg",
                               L"AUX:x.bmp",    L"CONIN$",
                               L"conout$.txt",  L"CONIN$ :x"})
        EXPECT_TRUE(IsDeviceName(device)) << ::testing::PrintToString(std::wstring(device));
    for (const auto* name : {L"", L"NU", L"NULL", L"COM", L"COMA", L"COM10", L"LPT\u00B4", L"CONIN",
                             L"CONOUT$$", L".NUL", L"a.NUL", L"NUL\\a.jpg", L"C:\\NUL\\",
                             L"NUL_.jpg", L"N UL.jpg", L"\u0143UL.jpg"})
        EXPECT_FALSE(IsDeviceName(name)) << ::testing::PrintToString(std::wstring(name));
}

// A path without a backslash is returned whole, and one that ends in a backslash gives an empty
// name.
TEST_F(ListFiles, FileNamePartSplitsAtTheLastBackslashCharacter) {
    const struct {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\写真\\表.bmp", L"表.bmp"}, // 表 ends in the byte 0x5C in code page 932
        {L"C:\\表\\a.jpg", L"a.jpg"},     {L"C:\\a\\b\\c.bmp", L"c.bmp"},
        {L"bare.jpg", L"bare.jpg"},       {L"C:\\dir\\", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNamePart(c.path), c.name);
}

TEST_F(ListFiles, ReadKeepsAcceptedLinesAndRewritesExactlyThose) {
    Picture(L"a.bmp");
    Picture(L"b.JPG");
    Picture(L"c.jpeg");
    Picture(L"c.png.txt");
    // Seven lines, four of them accepted: the .txt name, the blank line and the missing d.jpg drop
    // out. The last line has no line break and still counts.
    os.files.Put(list, "C:\\Pictures\\a.bmp\r\nC:\\Pictures\\b.JPG\r\nC:\\Pictures\\c.jpeg\r\n"
                       "C:\\Pictures\\c.png.txt\r\n"
                       "\r\nC:\\Pictures\\d.jpg\r\nC:\\Pictures\\a.bmp");
    const PictureList read = ReadPictureList(os.files, list);
    EXPECT_EQ(read.Status, ReadStatus::Read);
    EXPECT_EQ(read.Entries,
              (std::vector<std::wstring>{P(L"a.bmp"), P(L"b.JPG"), P(L"c.jpeg"), P(L"a.bmp")}))
        << "a path on two lines gives two entries";

    // No Rest is passed, so the file ends up holding the entries alone, each closed by a line
    // break, including the last one that had none.
    ASSERT_TRUE(WritePictureList(os.files, list, read.Entries).Ok());
    EXPECT_EQ(os.files.Get(list),
              "C:\\Pictures\\a.bmp\r\nC:\\Pictures\\b.JPG\r\nC:\\Pictures\\c.jpeg\r\n"
              "C:\\Pictures\\a.bmp\r\n");
}

TEST_F(ListFiles, BareFileNamesAreLookedUpInTheCurrentFolder) {
    os.files.Put(L"C:\\Work\\here.bmp", "BM");
    os.files.Put(list, "here.bmp\r\n");
    EXPECT_TRUE(ReadPictureList(os.files, list).Entries.empty());
    os.files.SetCurrentFolder(L"C:\\Work");
    // The entry stays as the line spells it and is not expanded to a full path, so what it refers
    // to depends on the current folder at the time of use.
    EXPECT_EQ(ReadPictureList(os.files, list).Entries, std::vector<std::wstring>{L"here.bmp"});
}

TEST_F(ListFiles, ReadingStopsAtMaxListEntriesAcceptedLines) {
    Picture(L"p.bmp");
    std::string lines;
    // 3000 failing lines mixed in: the limit counts accepted entries, not lines.
    for (int i = 0; i < 6000; ++i)
        lines += (i % 2 ? "C:\\Pictures\\missing.bmp\r\n" : "C:\\Pictures\\p.bmp\r\n");
    // The first loop gives 3000 accepted lines and these add 3000 more. The limit of 5000 is
    // reached after 2000 of them, which leaves the 1000 lines expected in Beyond.
    for (int i = 0; i < 3000; ++i)
        lines += "C:\\Pictures\\p.bmp\r\n";
    os.files.Put(list, lines);

    std::size_t seen = 0;
    os.files.ReadLines(list, [&](std::wstring_view) { return ++seen, true; });
    const PictureList read = ReadPictureList(os.files, list);
    EXPECT_EQ(read.Entries.size(), static_cast<std::size_t>(MaxListEntries));
    EXPECT_EQ(read.Rest.Beyond.size(), 1000u) << "every line after the 5000th entry";
    // Written without Rest, so the 1000 lines beyond the limit are dropped and exactly 5000
    // remain.
    ASSERT_TRUE(WritePictureList(os.files, list, read.Entries).Ok());
    EXPECT_EQ(os.files.Get(list)->size(), 5000 * std::string("C:\\Pictures\\p.bmp\r\n").size());
}

TEST_F(ListFiles, MissingHiddenAndUnreadableListsAreToldApart) {
    EXPECT_EQ(ReadPictureList(os.files, list).Status, ReadStatus::NotFound);
    os.files.Put(list, "C:\\Pictures\\p.bmp\r\n", {.Hidden = true});
    // A hidden list gives the same status as one that does not exist.
    EXPECT_EQ(ReadPictureList(os.files, list).Status, ReadStatus::NotFound);

    Picture(L"p.bmp");
    os.files.Put(list, "C:\\Pictures\\p.bmp\r\n");
    os.files.FailWritesTo(list); // locked by another program: neither readable nor writable
    const PictureList locked = ReadPictureList(os.files, list);
    EXPECT_EQ(locked.Status, ReadStatus::Unreadable);
    // Entries is empty here just as for an empty list, so only Status tells a caller that the file
    // has content it could not read.
    EXPECT_TRUE(locked.Entries.empty());
}

TEST_F(ListFiles, ZeroByteFileIsAnEmptyList) {
    os.files.Put(list, "");
    const PictureList read = ReadPictureList(os.files, list);
    EXPECT_EQ(read.Status, ReadStatus::Read);
    EXPECT_TRUE(read.Entries.empty());
    ASSERT_TRUE(WritePictureList(os.files, list, {}).Ok());
    // No entries means no bytes at all, not a lone line break.
    EXPECT_EQ(os.files.Get(list), "");
}

TEST_F(ListFiles, FailedWriteLeavesTheListAsItWas) {
    os.files.Put(list, "C:\\Pictures\\p.bmp\r\n");
    os.files.FailWritesTo(list);
    EXPECT_EQ(WritePictureList(os.files, list, {}).Status, WriteStatus::Failed);
    EXPECT_EQ(os.files.Get(list), "C:\\Pictures\\p.bmp\r\n");
}

// The root ends in a backslash even where the path has none there, and the drive letter keeps its
// case. For a share it covers server and share name, so two shares on one server have different
// roots.
TEST_F(ListFiles, PathRootIsTheDriveOrTheShare) {
    const struct {
        const wchar_t* path;
        const wchar_t* root;
    } cases[] = {
        {L"C:\\a\\b.bmp", L"C:\\"},
        {L"e:\\b.bmp", L"e:\\"},
        {L"E:b.bmp", L"E:\\"}, // relative to drive E:'s current folder: still on E:
        {L"\\\\nas\\photos\\2004\\a.jpg", L"\\\\nas\\photos\\"},
        {L"\\\\nas\\photos", L"\\\\nas\\photos\\"},
        {L"\\\\nas", L"\\\\nas\\"},
        {L"\\a.bmp", L""}, // the current drive, which is there
        {L"a.bmp", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathRoot(c.path), c.root) << ::testing::PrintToString(std::wstring(c.path));
}

// A disk that is not plugged in or a share that is not connected: its pictures may still be
// there, so their lines stay in the file, in their places, though they are no entries now. A
// file gone from a drive that is there goes as before.
TEST_F(ListFiles, PicturesOnADriveOrShareThatIsNotThereStayInTheirPlaces) {
    Picture(L"a.bmp");
    Picture(L"b.bmp");
    os.files.Put(L"E:\\usb\\x.jpg", "BM");
    os.files.Put(L"\\\\nas\\photos\\y.jpg", "BM");
    os.files.SetRootReachable(L"E:\\", false);
    // Spelled in other cases than the list's lines, which must still match this root.
    os.files.SetRootReachable(L"\\\\NAS\\Photos\\", false);
    const std::string bytes = "E:\\usb\\x.jpg\r\n"
                              "C:\\Pictures\\a.bmp\r\n"
                              "C:\\Pictures\\gone.bmp\r\n"
                              "e:\\usb\\z.bmp\r\n"
                              "E:\\usb\\notes.txt\r\n"
                              "\\\\nas\\photos\\y.jpg\r\n"
                              "C:\\Pictures\\b.bmp\r\n"
                              "\\\\nas\\other\\w.jpg\r\n";
    os.files.Put(list, bytes);
    const PictureList read = ReadPictureList(os.files, list);
    EXPECT_EQ(read.Entries, (std::vector<std::wstring>{P(L"a.bmp"), P(L"b.bmp")}))
        << "shown and chosen: only what is there";
    // Eight lines share four roots. "E:" and "e:" count as one, so the answer for a root is
    // remembered for the whole read without regard to case.
    EXPECT_EQ(os.files.RootQuestions, 4) << "C:, E: and the two shares, each once";

    ASSERT_TRUE(WritePictureList(os.files, list, read.Entries, read.Rest).Ok());
    // z.bmp was never created, yet it stays: with E: away, nobody can tell that it is missing.
    // notes.txt is on the same drive and goes, because its extension alone rules it out.
    EXPECT_EQ(os.files.Get(list), "E:\\usb\\x.jpg\r\n"
                                  "C:\\Pictures\\a.bmp\r\n"
                                  "e:\\usb\\z.bmp\r\n"
                                  "\\\\nas\\photos\\y.jpg\r\n"
                                  "C:\\Pictures\\b.bmp\r\n")
        << "the missing file of C: and the share that is there go, and so does the text file";

    // Edited entries: the kept lines stay after as many entries as came before them, or at
    // the end when fewer are left.
    ASSERT_TRUE(WritePictureList(os.files, list, {P(L"b.bmp")}, read.Rest).Ok());
    // x.jpg had no entry before it, while z.bmp and y.jpg each had one, a.bmp. With b.bmp as the
    // single entry, x.jpg therefore comes first and the other two follow b.bmp in their old order.
    EXPECT_EQ(os.files.Get(list), "E:\\usb\\x.jpg\r\n"
                                  "C:\\Pictures\\b.bmp\r\n"
                                  "e:\\usb\\z.bmp\r\n"
                                  "\\\\nas\\photos\\y.jpg\r\n");

    // Connected again: they are entries like any other.
    os.files.SetRootReachable(L"E:\\", true);
    os.files.SetRootReachable(L"\\\\nas\\photos\\", true);
    // z.bmp is now known to be missing from a drive that is there, so it is no entry any more.
    EXPECT_EQ(
        ReadPictureList(os.files, list).Entries,
        (std::vector<std::wstring>{L"E:\\usb\\x.jpg", P(L"b.bmp"), L"\\\\nas\\photos\\y.jpg"}));
}

// A list made elsewhere may hold more than a list shows: what lies beyond comes back as it was.
TEST_F(ListFiles, LinesBeyondTheLimitAreWrittenBackUnchangedAfterTheEntries) {
    Picture(L"p.bmp");
    std::string head;
    for (int i = 0; i < MaxListEntries; ++i)
        head += "C:\\Pictures\\p.bmp\r\n";
    // Mixes lines that would pass with ones that would fail, a blank one included: past the limit
    // they are kept without being judged.
    const std::string beyond = "C:\\Pictures\\p.bmp\r\n"
                               "not a picture\r\n"
                               "\r\n"
                               "C:\\Pictures\\gone.bmp\r\n"
                               "C:\\Pictures\\p.bmp\r\n";
    // The failing line in front is read before the limit is reached, so it is judged and dropped,
    // unlike the similar line inside beyond.
    os.files.Put(list, "C:\\Pictures\\gone.jpg\r\n" + head + beyond);
    const PictureList read = ReadPictureList(os.files, list);
    EXPECT_EQ(read.Entries.size(), static_cast<std::size_t>(MaxListEntries));
    EXPECT_EQ(read.Rest.Beyond.size(), 5u);

    ASSERT_TRUE(WritePictureList(os.files, list, read.Entries, read.Rest).Ok());
    EXPECT_EQ(os.files.Get(list), head + beyond) << "only the failing line among the shown went";
    // Fewer entries shown: the lines beyond still follow them.
    ASSERT_TRUE(WritePictureList(os.files, list, {P(L"p.bmp")}, read.Rest).Ok());
    // The lines beyond are tied to the end of the entries and not to a count of 5000, so one entry
    // is followed directly by all five.
    EXPECT_EQ(os.files.Get(list), "C:\\Pictures\\p.bmp\r\n" + beyond);
}

} // namespace
} // namespace varonel::testing
