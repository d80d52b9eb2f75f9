#pragma once
// The list manager: one list at a time in its own picture-list panel with a preview, in a
// file-name view or a path view; it takes dropped pictures, sorts the list, moves single
// entries, deletes selected entries and duplicates, and adds and deletes list files. The main
// window opens it modally; it takes the main window's list names when it opens and hands them
// back when it closes. Only its size is remembered between two openings.

#include "core/AppState.h"
#include "lists/PictureListView.h"
#include "platform/ui/Toolkit.h"

#include <string>
#include <vector>

namespace varonel {

class frmFile {
public:
    // `mainList`: the main window's cmbList, read at the opening and refilled at the closing.
    frmFile(App& app, ui::ComboBox& mainList);

    // Declared first: the form outlives everything it owns.
    ui::Form Form;
    // The list in fraFile, where optPrint0 and optPrint1 sit too, and the preview.
    PictureListView view;
    ui::OptionButton optPrint0; // ファイル: the file-name view
    ui::OptionButton optPrint1; // パス: the path view
    ui::Frame fraSort;
    ui::ListBox lstSort;
    ui::Button cmdSort;
    ui::Frame fraCmd1;
    ui::Button cmdUp;
    ui::Button cmdDown;
    ui::Button cmdDelete;
    ui::Button cmdSDelete;
    ui::Button cmdListAdd;
    ui::Button cmdListDel;
    ui::Button cmdEnd;

    ui::Frame& fraFile() { return view.ListFrame(); }

private:
    void Layout();
    void AcceptDropsEverywhere();
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload();
    void optPrint_Click(int index);
    void cmbList_Click(PicturePanel::Switched switched);
    void List_Click(ui::ListBox& clicked, ui::ListBox& other);
    void cmdSort_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdDelete_Click();
    void cmdSDelete_Click();
    void cmdListAdd_Click();
    void cmdListDel_Click();
    void AddDroppedFiles(const std::vector<std::wstring>& paths);

    // lstFile in the file-name view, lstPath in the path view.
    ui::ListBox& VisibleList() { return optPrint1.Value() ? view.lstPath() : view.lstFile(); }
    // Exchanges entries i and i + 1 in both lists and moves the selection with the entry
    // from `from` to `to` (one of the two).
    void Exchange(int i, int from, int to);
    void DisableEntryCommands();

    App& app_;
    ui::ComboBox& mainList_;
    // False while code changes the lists' selection: their Click handlers then do nothing.
    bool mblnClickEnabled = false;
};

// The index of the first selected entry of `list`, or 0 when none is selected.
int FirstSelectedIndex(const ui::ListBox& list);

} // namespace varonel
