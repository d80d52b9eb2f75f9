#pragma once
// The picture-list panel that the main window and the list manager each hold: the list names
// (cmbList), the entries' file names (lstFile) and full paths (lstPath), always the same
// entries in the same order, and a sorted scratch list (lstWork).

#include "core/ListFile.h"
#include "lists/ReadAhead.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ui/Toolkit.h"

#include <span>
#include <string>
#include <string_view>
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

    // Writes every entry of lstPath to the list file in the program folder, with the lines of
    // the file that were kept but not shown. True when the panel's entries may be let go:
    // written, or never to be written because the list could not be read (it is not
    // overwritten; entries dropped onto it are told to the user as lost), or not written but
    // the same as the file's, so that nothing is lost. False when the write failed with changes
    // in the panel: the user was told, and the panel keeps its entries.
    bool SaveList();
    // SaveList before the panel's entries are left for good: the list file is what comes next.
    // When the write fails with changes in the panel, the user is asked whether to go on without
    // them; `goOn` is that question. True to go on, false to stay with the list.
    bool SaveBeforeLeaving(std::wstring_view goOn);

    enum class Switched {
        Entries,  // the list file was read and gave entries
        Empty,    // it was read and gave none, or could not be read
        NotFound, // no such list file: the panel is empty and the preview stays as it was
        Kept,     // the list being left could not be written and the user stays with its
                  // changes: the combo shows it again and the panel keeps its entries, so the
                  // user can try again
    };
    // The list switch without its window-specific end: writes the list being left when the
    // combo now names another one, then reads the chosen list into the panel.
    Switched SwitchList();
    // While set, a switch to the list read ahead takes what was read instead of reading it.
    void UseReadAhead(ReadAhead* ahead) { ahead_ = ahead; }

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
    // The write itself: true when the file now holds the panel's entries or, the write failing,
    // when they are those it already held.
    bool WrittenOrUnchanged();

    PanelInputs in_;
    ReadAhead* ahead_ = nullptr;
    ui::ComboBox& cmbList_;
    ui::ListBox& lstFile_;
    ui::ListBox& lstPath_;
    // The list named by listName exists but could not be read: writing the (empty) panel over
    // it would lose its entries.
    bool unreadable_ = false;
    // The lines of that file kept without being shown (pictures on a drive that is not there,
    // lines beyond MaxListEntries): written back with the entries.
    ListRest rest_;
    // The list the entries were read from, which the messages about them name: when the list
    // shown is deleted, ListName is set to the next one before the switch.
    std::wstring readFrom_;
    // The entries as the list file holds them (read, or last written): the panel holds changes
    // exactly when its entries differ from these.
    std::vector<std::wstring> inFile_;
    // Set while the combo is put back to the list being shown: the Click that this runs is no
    // switch.
    bool reverting_ = false;
};

} // namespace varonel
