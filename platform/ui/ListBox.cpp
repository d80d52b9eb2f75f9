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

// The place among equal entries is after them, so that filling in sorted order keeps it.
int ListBox::Sorted(const std::wstring& text) const {
    Application& app = Owner().App();
    const auto at = std::upper_bound(
        items_.begin(), items_.end(), text,
        [&app](const std::wstring& a, const std::wstring& b) { return app.Collate(a, b) < 0; });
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
    if (index_ >= index)
        ++index_;
    return index;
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
