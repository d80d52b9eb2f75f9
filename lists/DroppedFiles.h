#pragma once
// Pictures dropped from the shell onto a list window join its panel, sorted by full path.

#include "lists/PicturePanel.h"
#include "platform/ui/Toolkit.h"

#include <string>
#include <vector>

namespace varonel {

struct DropResult {
    bool Collected = false; // at least one dropped file was a picture entry
    // Pictures whose path no list file can hold (a name with a lone surrogate, which is no
    // text): skipped, and the user is told.
    int Unstorable = 0;
};

// Collects the acceptable paths of one drop in lstWork (sorted, at most MaxListEntries) and
// appends them to the panel while it holds fewer than MaxListEntries entries. A drop of more
// files than a list can count takes nothing.
DropResult CollectDroppedFiles(Files& files, PicturePanel& panel, ui::ListBox& lstWork,
                               const std::vector<std::wstring>& paths);

// Tells the user how many dropped pictures were left out for their path; nothing when none.
void ReportUnstorable(Dialogs& dialogs, int count);

} // namespace varonel
