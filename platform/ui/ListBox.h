#pragma once
// The two controls that hold a list of texts: the list box and the drop-down list. Both are a
// ListControl, which keeps the entries, the current entry and, in an extended list box, the
// selection, with the rules for adding and removing entries written once for both kinds.

#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varonel::ui {

class ListControl : public ControlOf<ListPeer> {
public:
    // Runs when the user makes another entry current (once per change, mouse or keyboard),
    // and at once inside SetListIndex (also to the same index or to -1).
    std::function<void()> OnClick;

    // Appends (a sorted list inserts at the entry's sorted place, after the entries that
    // collate equal). Returns where the entry went.
    int AddItem(std::wstring text);
    // Inserts before `index` (0 to ListCount; any other index is ignored and gives -1). A
    // sorted list ignores the index and sorts the entry in. The current entry and the
    // selection stay with their entries.
    int AddItem(std::wstring text, int index);
    // Adds every text as AddItem would, one after the other, in one pass: a sorted list sorts
    // them and merges them in, instead of moving the entries behind each one as it goes in.
    // Room is made once and the list painted once.
    void AddItems(std::vector<std::wstring> texts);
    // Removing the current entry leaves no entry current. Runs no Click.
    void RemoveItem(int index);
    // Removes, in one go, every entry whose flag is set (`remove` holds one flag per entry;
    // of another size it is ignored). The others keep their order, their selection and, if it
    // is one of them, the current entry. Runs no Click; returns how many went.
    int RemoveItems(const std::vector<bool>& remove);
    void Clear();

    int ListCount() const { return static_cast<int>(items_.size()); }
    // The entry's text; empty outside 0 to ListCount - 1.
    const std::wstring& List(int index) const;
    // Replaces the entry's text in place (a sorted list does not sort it again); it keeps its
    // selection and stays current if it was. Outside 0 to ListCount - 1 it is ignored. Runs no
    // Click.
    void SetList(int index, std::wstring text);

    // -1 for none. In an extended list the current entry is the one with the focus.
    int ListIndex() const { return index_; }
    // -1 to ListCount - 1; any other value is ignored and runs nothing. In an extended list
    // the entry also becomes selected; the other entries keep their selection.
    void SetListIndex(int index);
    // The current entry's text, empty when none.
    const std::wstring& Text() const { return List(index_); }

protected:
    ListControl(Parent parent, ControlKind kind, ListStyle style);

    // The selection, made public by the list box. In a single-selection list the current
    // entry is the selection: setting an entry selected makes it current, clearing the
    // current one leaves none current.
    bool Selected(int index) const;
    // Outside 0 to ListCount - 1 it is ignored and runs nothing.
    void SetSelected(int index, bool selected);
    int SelCount() const;

    ListStyle Style() const { return style_; }
    // Room for `expected` more entries, in the model and in the native list.
    void Reserve(int expected);

    // The native list is not painted while a hold lives; the last to end paints it once.
    class PaintHold {
    public:
        explicit PaintHold(ListControl& list);
        ~PaintHold();
        PaintHold(const PaintHold&) = delete;
        PaintHold& operator=(const PaintHold&) = delete;

    private:
        ListControl& list_;
    };

private:
    bool Holds(int index) const { return index >= 0 && index < ListCount(); }
    bool Extended() const { return style_ == ListStyle::Extended; }
    bool SortsBefore(const std::wstring& a, const std::wstring& b) const;
    int SortedPlace(const std::wstring& text) const;
    void MergeSorted(std::vector<std::wstring> texts);
    void SortStably(std::vector<std::wstring>& texts) const;
    void Rebuild();
    void KeepNativeCaret();
    void UserMadeCurrent(int index) override;
    void UserChangedSelection(int current, const std::vector<bool>& selected) override;

    ListStyle style_;
    std::vector<std::wstring> items_;
    std::vector<bool> selected_; // extended lists only
    int index_ = -1;
    int holds_ = 0;
};

// A list box: a list of texts, the current entry and, in an extended list, a selection of
// any number of entries. A sorted list keeps its entries in the platform's collation order.
class ListBox final : public ListControl {
public:
    explicit ListBox(Parent parent, ListStyle style = ListStyle::Single);

    // Runs when the user double-clicks an entry.
    std::function<void()> OnDblClick;

    // OnClick also runs when the user changes the selection of an extended list, and at once
    // whenever code sets Selected (inside the setting call, also when nothing changes).
    using ListControl::SelCount;
    using ListControl::Selected;
    using ListControl::SetSelected;
    using ListControl::Style;

    // While an Update lives the list is not painted: fill many entries inside one. Nested ones
    // are fine; the last to end paints the list once.
    class Update {
    public:
        Update(const Update&) = delete;
        Update& operator=(const Update&) = delete;

    private:
        friend class ListBox;
        explicit Update(ListBox& list) : hold_(list) {}
        PaintHold hold_;
    };
    // `expected`: how many entries are about to be added, so that room is made once.
    [[nodiscard]] Update BeginUpdate(int expected = 0);

    // For a list box that is never shown, or hardly ever: while it is hidden the platform may
    // leave its native list empty and fill it in one go when it shows, since each native entry
    // costs. The list box itself is unchanged: its entries, selection and current entry are
    // always there.
    void HoldWhileHidden() { Native().HoldWhileHidden(); }

private:
    void UserDoubleClicked() override;
};

// A drop-down list: a list of texts of which one can be chosen, no free text. The chosen
// entry is the current one.
class ComboBox final : public ListControl {
public:
    explicit ComboBox(Parent parent);
};

} // namespace varonel::ui
