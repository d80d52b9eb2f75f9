/*
 * Holds the entries, the current index and, in extended lists, one selection flag per entry, and
 * repeats changes made by code on the native list. The peer reports no change that came from code,
 * so the setters run OnClick themselves. User changes come the other way: the User handlers copy
 * them into the model without calling the peer, then pass OnClick to the form's Deliver. An index
 * has to mean the same entry in the model and in the native list, so insertions and removals are
 * made in both.
 */
#include "platform/ui/ListBox.h"

#include <algorithm>

namespace varonel::ui {

// ---- Both kinds

ListControl::ListControl(Parent parent, ControlKind kind, ListStyle style)
    : ControlOf(parent, {.Kind = kind, .List = style}), style_(style) {}

int ListControl::AddItem(std::wstring text) {
    return AddItem(std::move(text), ListCount());
}

bool ListControl::SortsBefore(const std::wstring& a, const std::wstring& b) const {
    return Owner().App().Collate(a, b) < 0;
}

// The place among equal entries is after them, so that filling in sorted order keeps it.
int ListControl::SortedPlace(const std::wstring& text) const {
    // upper_bound stops behind the entries that collate equal: adding b to b, b, d gives place 2.
    const auto at = std::upper_bound(
        items_.begin(), items_.end(), text,
        [this](const std::wstring& a, const std::wstring& b) { return SortsBefore(a, b); });
    return static_cast<int>(at - items_.begin());
}

int ListControl::AddItem(std::wstring text, int index) {
    if (style_ == ListStyle::Sorted)
        index = SortedPlace(text);
    else if (index < 0 || index > ListCount())
        return -1;
    // The native insert comes first because the next statement moves the text away.
    Native().Insert(index, text);
    items_.insert(items_.begin() + index, std::move(text));
    if (Extended())
        selected_.insert(selected_.begin() + index, false);
    // An entry at or behind the insertion point moves down by one: with index_ 2, inserting at 2
    // makes it 3, inserting at 3 leaves it. With no current entry, -1 is below every valid index
    // and stays.
    if (index_ >= index)
        ++index_;
    return index;
}

void ListControl::AddItems(std::vector<std::wstring> texts) {
    Reserve(static_cast<int>(texts.size()));
    if (style_ != ListStyle::Sorted) {
        for (auto& text : texts)
            AddItem(std::move(text), ListCount());
        return;
    }
    const auto before = [this](const std::wstring& a, const std::wstring& b) {
        return SortsBefore(a, b);
    };
    // Stable, and the entries already there first among equals: each text lands where AddItem
    // would have put it.
    std::stable_sort(texts.begin(), texts.end(), before);
    // Merging c, a into b, d with d current sorts the new texts to a, c and gives a, b, c, d, with
    // added 0, 2 and current 3. Sorted lists are never extended, so there are no selection flags
    // to merge.
    std::vector<std::wstring> merged;
    merged.reserve(items_.size() + texts.size());
    std::vector<int> added; // where the new texts went, ascending
    added.reserve(texts.size());
    int current = -1;
    auto old = items_.begin();
    const auto keepOld = [&] { // the current entry stays current
        if (old - items_.begin() == index_)
            current = static_cast<int>(merged.size());
        merged.push_back(std::move(*old++));
    };
    for (auto& text : texts) {
        // Old entries go first until one sorts after the text, which puts them ahead of new texts
        // that collate equal.
        while (old != items_.end() && !before(text, *old))
            keepOld();
        added.push_back(static_cast<int>(merged.size()));
        merged.push_back(std::move(text));
    }
    while (old != items_.end())
        keepOld();
    items_ = std::move(merged);
    index_ = current;
    // In ascending order each one goes in among the entries that precede it in the end.
    for (const int index : added)
        Native().Insert(index, items_[static_cast<std::size_t>(index)]);
}

void ListControl::RemoveItem(int index) {
    if (!Holds(index))
        return;
    items_.erase(items_.begin() + index);
    if (Extended())
        selected_.erase(selected_.begin() + index);
    Native().Remove(index);
    // The current index is settled by the old numbering: with index_ 3, removing 1 makes it 2,
    // removing 3 makes it -1, and removing 5 leaves it.
    if (index == index_)
        index_ = -1;
    else if (index < index_)
        --index_;
}

void ListControl::Clear() {
    items_.clear();
    selected_.clear();
    index_ = -1;
    Native().Clear();
}

const std::wstring& ListControl::List(int index) const {
    static const std::wstring none;
    return Holds(index) ? items_[static_cast<std::size_t>(index)] : none;
}

void ListControl::SetListIndex(int index) {
    if (index != -1 && !Holds(index))
        return;
    index_ = index;
    // Index -1 must not reach the flags; it only takes the current mark away, and the selection
    // stays.
    if (Extended() && index >= 0 && !selected_[static_cast<std::size_t>(index)]) {
        selected_[static_cast<std::size_t>(index)] = true;
        Native().SetSelected(index, true);
    }
    Native().SetCurrent(index);
    Invoke(OnClick);
}

bool ListControl::Selected(int index) const {
    if (!Holds(index))
        return false;
    if (!Extended())
        return index == index_;
    return selected_[static_cast<std::size_t>(index)];
}

void ListControl::SetSelected(int index, bool selected) {
    if (!Holds(index))
        return;
    if (!Extended()) {
        // In a single-selection list, deselecting an entry that is not current changes nothing and
        // runs no Click.
        if (selected)
            SetListIndex(index);
        else if (index == index_)
            SetListIndex(-1);
        return;
    }
    selected_[static_cast<std::size_t>(index)] = selected;
    Native().SetSelected(index, selected);
    Invoke(OnClick);
}

int ListControl::SelCount() const {
    if (!Extended())
        return index_ >= 0 ? 1 : 0;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void ListControl::Reserve(int expected) {
    if (expected <= 0)
        return;
    items_.reserve(items_.size() + static_cast<std::size_t>(expected));
    Native().Reserve(expected, 64);
}

void ListControl::UserMadeCurrent(int index) {
    if (index != -1 && !Holds(index))
        return;
    // The native list has already moved; the model follows even when no handler may run.
    index_ = index;
    Owner().Deliver([this] { Invoke(OnClick); });
}

void ListControl::UserChangedSelection(int current, const std::vector<bool>& selected) {
    // A flag list of another length cannot be matched to the entries, so the whole report is
    // dropped, Click included.
    if (!Extended() || selected.size() != items_.size())
        return;
    selected_ = selected;
    index_ = Holds(current) ? current : -1;
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- List box

ListBox::ListBox(Parent parent, ListStyle style)
    : ListControl(parent, ControlKind::ListBox, style) {}

ListBox::Update ListBox::BeginUpdate(int expected) {
    Reserve(expected);
    return Update(*this);
}

ListBox::Update::Update(ListBox& list) : list_(list) {
    // Only the outermost Update switches painting off, and the last one to end switches it on
    // again.
    if (list_.updates_++ == 0)
        list_.Native().SetRedraw(false);
}

ListBox::Update::~Update() {
    if (--list_.updates_ == 0)
        list_.Native().SetRedraw(true);
}

void ListBox::UserDoubleClicked() {
    Owner().Deliver([this] { Invoke(OnDblClick); });
}

// ---- Drop-down list

ComboBox::ComboBox(Parent parent) : ListControl(parent, ControlKind::ComboBox, ListStyle::Single) {}

} // namespace varonel::ui
