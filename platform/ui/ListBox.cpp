#include "platform/ui/ListBox.h"

namespace varonel::ui {

ListBox::ListBox(Form& owner)
    : Component(owner), peer_(owner.App().Native().CreateListBox(PeerAccess::Of(owner), *this)) {}

void ListBox::AddItem(std::wstring text) {
    AddItem(std::move(text), ListCount());
}

void ListBox::AddItem(std::wstring text, int index) {
    if (index < 0 || index > ListCount())
        return;
    peer_->Insert(index, text);
    items_.insert(items_.begin() + index, std::move(text));
    if (index_ >= index)
        ++index_;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return;
    items_.erase(items_.begin() + index);
    peer_->Remove(index);
    if (index == index_)
        index_ = -1;
    else if (index < index_)
        --index_;
}

void ListBox::Clear() {
    items_.clear();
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
    peer_->SetCurrent(index);
    Invoke(OnClick);
}

void ListBox::SetVisible(bool visible) {
    visible_ = visible;
    peer_->SetVisible(visible);
}

void ListBox::UserMadeCurrent(int index) {
    if (index < -1 || index >= ListCount())
        return;
    // The native list has already moved; the model follows even when no handler may run.
    index_ = index;
    Owner().Deliver([this] { Invoke(OnClick); });
}

} // namespace varonel::ui
