#pragma once
// What a list window shows first, read while the window is still being made: the list file as
// ReadPictureList reads it, and the picture of the entry that is to be current, opened as the
// preview opens it. The reading goes beside the window's making (Files::Beside), so where the
// platform can, its look-ups cost the window no time it waits for. The panel and the preview
// take what was read when they come to that list and that entry, and read for themselves
// whatever else they come to.

#include "core/ListFile.h"
#include "pictures/Picture.h"
#include "platform/Files.h"
#include "platform/Pictures.h"

#include <memory>
#include <optional>
#include <string>

namespace varonel {

class ReadAhead {
public:
    // Reads the list file at `listPath`, and opens the picture of the entry that `fileNo` makes
    // current in the main window (the first one for a number beyond the list or below -1, none
    // for -1).
    ReadAhead(Files& files, Pictures& pictures, std::wstring listPath, int fileNo);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The list read from `listPath`, once; nothing for another path or a second time.
    std::optional<PictureList> TakeList(const std::wstring& listPath);
    // Whether the picture at `path` was opened ahead and not yet taken; then `opened` is what
    // opening it gave (nothing when it was no picture).
    bool TakePicture(const std::wstring& path, std::optional<Picture>& opened);

private:
    void Read(Files& files, Pictures& pictures, int fileNo);

    std::wstring listPath_;
    std::optional<PictureList> list_;
    std::wstring picturePath_;
    std::optional<Picture> picture_;
    bool pictureTaken_ = false;
    std::unique_ptr<BesideWork> work_;
};

} // namespace varonel
