/*
 * Runs one piece of work that fills the list and picture members without a lock. Both Take methods
 * therefore wait for it before they look at them, and each hands its result over once.
 */
#include "lists/ReadAhead.h"

#include <utility>

namespace varonel {

ReadAhead::ReadAhead(Files& files, Pictures& pictures, std::wstring listPath, int fileNo)
    : listPath_(std::move(listPath)) {
    work_ = files.Beside([this, &files, &pictures, fileNo] { Read(files, pictures, fileNo); });
}

// The work uses this object's members; work_ is declared last, so it ends first, while they still
// exist.
ReadAhead::~ReadAhead() = default;

void ReadAhead::Read(Files& files, Pictures& pictures, int fileNo) {
    list_ = ReadPictureList(files, listPath_);
    const auto count = static_cast<int>(list_->Entries.size());
    if (count == 0 || fileNo == -1)
        return;
    // With 5 entries, 4 stays 4, while 5 and -2 both become 0.
    const int current = fileNo > count - 1 || fileNo < -1 ? 0 : fileNo;
    picturePath_ = list_->Entries[static_cast<std::size_t>(current)];
    // Looked up first, as the preview looks it up before it opens anything.
    if (files.IsNormalFile(picturePath_))
        picture_ = pictures.Open(picturePath_);
    else
        picturePath_.clear();
}

std::optional<PictureList> ReadAhead::TakeList(const std::wstring& listPath) {
    work_->Wait();
    if (listPath != listPath_ || !list_)
        return std::nullopt;
    // A moved-from optional still holds a value, so it is emptied explicitly.
    return std::exchange(list_, std::nullopt);
}

bool ReadAhead::TakePicture(const std::wstring& path, std::optional<Picture>& opened) {
    work_->Wait();
    if (pictureTaken_ || picturePath_.empty() || path != picturePath_)
        return false;
    // An empty picture_ can also mean that opening failed, so the flag records the taking.
    pictureTaken_ = true;
    opened = std::move(picture_);
    picture_.reset();
    return true;
}

} // namespace varonel
