#include "platform/ui/ListBox.h"

#include <algorithm>

namespace varonel::ui {
namespace {

// Removing more entries than this rebuilds the native list instead of deleting one by one:
// each native deletion moves every entry behind it.
constexpr int FewRemovals = 32;

} // namespace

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
    Native().Insert(index, text);
    items_.insert(items_.begin() + index, std::move(text));
    if (Extended())
        selected_.insert(selected_.begin() + index, false);
    if (index_ >= index) {
        ++index_;
        KeepNativeCaret();
    }
    return index;
}

void ListControl::AddItems(std::vector<std::wstring> texts) {
    if (texts.empty())
        return;
    Reserve(static_cast<int>(texts.size()));
    const PaintHold hold(*this);
    if (style_ == ListStyle::Sorted) {
        MergeSorted(std::move(texts));
        return;
    }
    for (auto& text : texts) {
        Native().Insert(ListCount(), text);
        items_.push_back(std::move(text));
        if (Extended())
            selected_.push_back(false);
    }
}

// The same order as sorting by SortsBefore, equal entries in the order they came.
void ListControl::SortStably(std::vector<std::wstring>& texts) const {
    const std::vector<std::wstring_view> views(texts.begin(), texts.end());
    const std::vector<std::size_t> order = Owner().App().SortedOrder(views);
    std::vector<std::wstring> sorted;
    sorted.reserve(texts.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

// Adding one after the other puts each new entry after the equal ones already there, so the
// end is a stable sort of the old entries followed by the new ones: the new ones sorted stably
// among themselves and merged in behind equal old ones.
void ListControl::MergeSorted(std::vector<std::wstring> texts) {
    const auto before = [this](const std::wstring& a, const std::wstring& b) {
        return SortsBefore(a, b);
    };
    SortStably(texts);
    std::vector<std::size_t> added;
    added.reserve(texts.size());
    if (items_.empty()) {
        items_ = std::move(texts);
        for (std::size_t i = 0; i < items_.size(); ++i)
            added.push_back(i);
    } else {
        std::vector<std::wstring> merged;
        merged.reserve(items_.size() + texts.size());
        int current = -1;
        std::size_t old = 0;
        const auto takeOld = [&] {
            if (static_cast<int>(old) == index_)
                current = static_cast<int>(merged.size());
            merged.push_back(std::move(items_[old++]));
        };
        for (auto& text : texts) {
            while (old < items_.size() && !before(text, items_[old]))
                takeOld();
            added.push_back(merged.size());
            merged.push_back(std::move(text));
        }
        while (old < items_.size())
            takeOld();
        items_ = std::move(merged);
        index_ = current;
    }
    // In rising order each new entry finds the entries before it already in place.
    for (const std::size_t at : added)
        Native().Insert(static_cast<int>(at), items_[at]);
}

void ListControl::RemoveItem(int index) {
    if (!Holds(index))
        return;
    items_.erase(items_.begin() + index);
    if (Extended())
        selected_.erase(selected_.begin() + index);
    Native().Remove(index);
    if (index == index_)
        index_ = -1;
    else if (index < index_)
        --index_;
    KeepNativeCaret();
}

int ListControl::RemoveItems(const std::vector<bool>& remove) {
    if (remove.size() != items_.size())
        return 0;
    const auto gone = static_cast<int>(std::count(remove.begin(), remove.end(), true));
    if (gone == 0)
        return 0;
    std::size_t kept = 0;
    int current = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (remove[i])
            continue;
        if (static_cast<int>(i) == index_)
            current = static_cast<int>(kept);
        if (kept != i) {
            items_[kept] = std::move(items_[i]);
            if (Extended())
                selected_[kept] = selected_[i];
        }
        ++kept;
    }
    items_.resize(kept);
    if (Extended())
        selected_.resize(kept);
    index_ = current;

    const PaintHold hold(*this);
    if (gone > FewRemovals) {
        Rebuild();
    } else {
        for (std::size_t i = remove.size(); i-- > 0;)
            if (remove[i])
                Native().Remove(static_cast<int>(i));
        KeepNativeCaret();
    }
    return gone;
}

// The native list takes the model's entries, selection and current entry afresh.
void ListControl::Rebuild() {
    Native().Clear();
    Native().Reserve(ListCount(), 64);
    for (int i = 0; i < ListCount(); ++i)
        Native().Insert(i, items_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < static_cast<int>(selected_.size()); ++i)
        if (selected_[static_cast<std::size_t>(i)])
            Native().SetSelected(i, true);
    if (index_ >= 0)
        Native().SetCurrent(index_);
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

void ListControl::SetList(int index, std::wstring text) {
    if (!Holds(index))
        return;
    const auto at = static_cast<std::size_t>(index);
    items_[at] = std::move(text);
    // The native lists have no way to change a text: the entry is made anew in its place.
    const PaintHold hold(*this);
    Native().Remove(index);
    Native().Insert(index, items_[at]);
    if (Extended() && selected_[at])
        Native().SetSelected(index, true);
    if (index == index_)
        Native().SetCurrent(index);
    KeepNativeCaret();
}

// A native extended list keeps the number of its focused entry when entries come or go before
// it; the model's current entry follows its entry, so the native one is told again.
void ListControl::KeepNativeCaret() {
    if (Extended() && index_ >= 0)
        Native().SetCurrent(index_);
}

void ListControl::SetListIndex(int index) {
    if (index != -1 && !Holds(index))
        return;
    index_ = index;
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

ListControl::PaintHold::PaintHold(ListControl& list) : list_(list) {
    if (list_.holds_++ == 0)
        list_.Native().SetRedraw(false);
}

ListControl::PaintHold::~PaintHold() {
    if (--list_.holds_ == 0)
        list_.Native().SetRedraw(true);
}

void ListControl::UserMadeCurrent(int index) {
    if (index != -1 && !Holds(index))
        return;
    // The native list has already moved; the model follows even when no handler may run.
    index_ = index;
    Owner().Deliver([this] { Invoke(OnClick); });
}

void ListControl::UserChangedSelection(int current, const std::vector<bool>& selected) {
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

void ListBox::UserDoubleClicked() {
    Owner().Deliver([this] { Invoke(OnDblClick); });
}

// ---- Drop-down list

ComboBox::ComboBox(Parent parent) : ListControl(parent, ControlKind::ComboBox, ListStyle::Single) {}

} // namespace varonel::ui
