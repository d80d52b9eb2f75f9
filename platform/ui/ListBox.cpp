#include "platform/ui/ListBox.h"

#include <algorithm>

namespace varonel::ui {

ListBox::ListBox(Parent parent, ListStyle style)
    : Control(parent),
      peer_(parent.form.App().Native().CreateList(
          PeerAccess::Of(parent.form), {.Kind = ControlKind::ListBox, .List = style}, *this)),
      style_(style) {
    Attach(*peer_);
}

int ListBox::AddItem(std::wstring text) {
    return AddItem(std::move(text), ListCount());
}

namespace {

// Removing more entries than this rebuilds the native list instead of deleting one by one:
// each native deletion moves every entry behind it.
constexpr int FewRemovals = 32;

} // namespace

bool ListBox::Before(const std::wstring& a, const std::wstring& b) const {
    return Owner().App().Collate(a, b) < 0;
}

// The place among equal entries is after them, so that filling in sorted order keeps it.
int ListBox::Sorted(const std::wstring& text) const {
    const auto at = std::upper_bound(
        items_.begin(), items_.end(), text,
        [this](const std::wstring& a, const std::wstring& b) { return Before(a, b); });
    return static_cast<int>(at - items_.begin());
}

int ListBox::AddItem(std::wstring text, int index) {
    if (style_ == ListStyle::Sorted)
        index = Sorted(text);
    else if (index < 0 || index > ListCount())
        return -1;
    peer_->Insert(index, text);
    items_.insert(items_.begin() + index, std::move(text));
    if (style_ == ListStyle::Extended)
        selected_.insert(selected_.begin() + index, false);
    if (index_ >= index) {
        ++index_;
        KeepNativeCaret();
    }
    return index;
}

void ListBox::AddItems(std::vector<std::wstring> texts) {
    if (texts.empty())
        return;
    const auto update = BeginUpdate(static_cast<int>(texts.size()));
    if (style_ == ListStyle::Sorted) {
        MergeSorted(std::move(texts));
        return;
    }
    for (auto& text : texts) {
        peer_->Insert(ListCount(), text);
        items_.push_back(std::move(text));
        if (style_ == ListStyle::Extended)
            selected_.push_back(false);
    }
}

// Adding one after the other puts each new entry after the equal ones already there, so the
// end is a stable sort of the old entries followed by the new ones: the new ones sorted stably
// among themselves and merged in behind equal old ones.
void ListBox::MergeSorted(std::vector<std::wstring> texts) {
    const auto before = [this](const std::wstring& a, const std::wstring& b) {
        return Before(a, b);
    };
    std::stable_sort(texts.begin(), texts.end(), before);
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
        for (auto& text : texts) {
            while (old < items_.size() && !before(text, items_[old])) {
                if (static_cast<int>(old) == index_)
                    current = static_cast<int>(merged.size());
                merged.push_back(std::move(items_[old++]));
            }
            added.push_back(merged.size());
            merged.push_back(std::move(text));
        }
        for (; old < items_.size(); ++old) {
            if (static_cast<int>(old) == index_)
                current = static_cast<int>(merged.size());
            merged.push_back(std::move(items_[old]));
        }
        items_ = std::move(merged);
        index_ = current;
    }
    // In rising order each new entry finds the entries before it already in place.
    for (const std::size_t at : added)
        peer_->Insert(static_cast<int>(at), items_[at]);
}

int ListBox::RemoveItems(const std::vector<bool>& remove) {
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
            if (style_ == ListStyle::Extended)
                selected_[kept] = selected_[i];
        }
        ++kept;
    }
    items_.resize(kept);
    if (style_ == ListStyle::Extended)
        selected_.resize(kept);
    index_ = current;

    const auto update = BeginUpdate();
    if (gone > FewRemovals) {
        Rebuild();
    } else {
        for (std::size_t i = remove.size(); i-- > 0;)
            if (remove[i])
                peer_->Remove(static_cast<int>(i));
        KeepNativeCaret();
    }
    return gone;
}

// The native list takes the model's entries, selection and current entry afresh.
void ListBox::Rebuild() {
    peer_->Clear();
    peer_->Reserve(ListCount(), 64);
    for (int i = 0; i < ListCount(); ++i)
        peer_->Insert(i, items_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < static_cast<int>(selected_.size()); ++i)
        if (selected_[static_cast<std::size_t>(i)])
            peer_->SetSelected(i, true);
    if (index_ >= 0)
        peer_->SetCurrent(index_);
}

void ListBox::SetList(int index, std::wstring text) {
    if (index < 0 || index >= ListCount())
        return;
    const auto at = static_cast<std::size_t>(index);
    items_[at] = std::move(text);
    // The native lists have no way to change a text: the entry is made anew in its place.
    const auto update = BeginUpdate();
    peer_->Remove(index);
    peer_->Insert(index, items_[at]);
    if (style_ == ListStyle::Extended && selected_[at])
        peer_->SetSelected(index, true);
    if (index == index_)
        peer_->SetCurrent(index);
    KeepNativeCaret();
}

// A native extended list keeps the number of its focused entry when entries come or go before
// it; the model's current entry follows its entry, so the native one is told again.
void ListBox::KeepNativeCaret() {
    if (style_ == ListStyle::Extended && index_ >= 0)
        peer_->SetCurrent(index_);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return;
    items_.erase(items_.begin() + index);
    if (style_ == ListStyle::Extended)
        selected_.erase(selected_.begin() + index);
    peer_->Remove(index);
    if (index == index_)
        index_ = -1;
    else if (index < index_)
        --index_;
    KeepNativeCaret();
}

void ListBox::Clear() {
    items_.clear();
    selected_.clear();
    index_ = -1;
    peer_->Clear();
}

const std::wstring& ListBox::List(int index) const {
    static const std::wstring none;
    return index >= 0 && index < ListCount() ? items_[static_cast<std::size_t>(index)] : none;
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount())
        return;
    index_ = index;
    if (style_ == ListStyle::Extended && index >= 0 &&
        !selected_[static_cast<std::size_t>(index)]) {
        selected_[static_cast<std::size_t>(index)] = true;
        peer_->SetSelected(index, true);
    }
    peer_->SetCurrent(index);
    Invoke(OnClick);
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount())
        return false;
    if (style_ != ListStyle::Extended)
        return index == index_;
    return selected_[static_cast<std::size_t>(index)];
}

void ListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount())
        return;
    if (style_ != ListStyle::Extended) {
        if (selected)
            SetListIndex(index);
        else if (index == index_)
            SetListIndex(-1);
        return;
    }
    selected_[static_cast<std::size_t>(index)] = selected;
    peer_->SetSelected(index, selected);
    Invoke(OnClick);
}

int ListBox::SelCount() const {
    if (style_ != ListStyle::Extended)
        return index_ >= 0 ? 1 : 0;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

ListBox::Update ListBox::BeginUpdate(int expected) {
    if (expected > 0) {
        items_.reserve(items_.size() + static_cast<std::size_t>(expected));
        peer_->Reserve(expected, 64);
    }
    return Update(*this);
}

ListBox::Update::Update(ListBox& list) : list_(list) {
    if (list_.updates_++ == 0)
        list_.peer_->SetRedraw(false);
}

ListBox::Update::~Update() {
    if (--list_.updates_ == 0)
        list_.peer_->SetRedraw(true);
}

void ListBox::UserMadeCurrent(int index) {
    if (index < -1 || index >= ListCount())
        return;
    // The native list has already moved; the model follows even when no handler may run.
    index_ = index;
    Owner().Deliver([this] { Invoke(OnClick); });
}

void ListBox::UserChangedSelection(int current, const std::vector<bool>& selected) {
    if (style_ != ListStyle::Extended || selected.size() != items_.size())
        return;
    selected_ = selected;
    index_ = current >= 0 && current < ListCount() ? current : -1;
    Owner().Deliver([this] { Invoke(OnClick); });
}

void ListBox::UserDoubleClicked() {
    Owner().Deliver([this] { Invoke(OnDblClick); });
}

} // namespace varonel::ui
