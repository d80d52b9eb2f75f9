#pragma once
// The picture-list panel that the main window and the list manager each hold: the list names
// (cmbList), the entries' file names (lstFile) and full paths (lstPath), always the same
// entries in the same order, and a sorted scratch list (lstWork).

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ui/Toolkit.h"

#include <span>
#include <string>
#include <vector>

namespace varonel {

// What the panel uses of the program: the files, the dialogs, and where its lists live: the
// program folder and the name of the list shown, which a switch changes.
struct PanelInputs {
    Files& files;
    Dialogs& dialogs;
    const std::wstring& folder;
    std::wstring& listName;
};

class PicturePanel {
public:
    PicturePanel(PanelInputs inputs, ui::ComboBox& cmbList, ui::ListBox& lstFile,
                 ui::ListBox& lstPath);

    // Writes every entry of lstPath to the list file in the program folder. True when the panel's
    // entries may be let go: written, or never to be written because the list could not be read (it
    // is not overwritten; entries dropped onto it are told to the user as lost). False when the
    // write failed: the user was told, and the panel keeps its entries.
    bool SaveList();

    enum class Switched {
        Entries,  // the list file was read and gave entries
        Empty,    // it was read and gave none, or could not be read
        NotFound, // no such list file: the panel is empty and the preview stays as it was
        Kept,     // the list being left could not be written: the combo shows it again and the
                  // panel keeps its entries, so the user can try again
    };
    // The list switch without its window-specific end: writes the list being left when the
    // combo now names another one, then reads the chosen list into the panel.
    Switched SwitchList();

    // The full paths of the entries, in order.
    std::vector<std::wstring> Paths() const;
    // Appends a path to lstPath and its file-name part to lstFile.
    void Append(const std::wstring& path);
    // Appends many in one update of both lists: room is made once, and they are painted once
    // at the end instead of after every entry.
    void Append(std::span<const std::wstring> paths);
    int Count() const { return lstFile_.ListCount(); }

private:
    // Entries dropped onto a list that could not be read go when the panel lets go of them:
    // the user hears of it first.
    void AnnounceUnsavable();

    PanelInputs in_;
    ui::ComboBox& cmbList_;
    ui::ListBox& lstFile_;
    ui::ListBox& lstPath_;
    // The list named by listName exists but could not be read: writing the (empty) panel over
    // it would lose its entries.
    bool unreadable_ = false;
    // Set while the combo is put back to the list being shown: the Click that this runs is no
    // switch.
    bool reverting_ = false;
};

} // namespace varonel
