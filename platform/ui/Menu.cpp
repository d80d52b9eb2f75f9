/*
 * Keeps a form's popup menu and its native menu in step by index, and runs the handler of the item
 * the user chose. Items are only ever appended, so an index once given stays right in both.
 */
#include "platform/ui/Menu.h"

namespace varonel::ui {

MenuItem::MenuItem(Key, Menu& menu, int index, std::wstring caption)
    : menu_(menu), index_(index), caption_(std::move(caption)) {}

void MenuItem::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    menu_.Changed(*this);
}

void MenuItem::SetChecked(bool checked) {
    checked_ = checked;
    menu_.Changed(*this);
}

Menu::Menu(Form& owner)
    : Component(owner), peer_(owner.App().Native().CreateMenu(PeerAccess::Of(owner))) {}

MenuItem& Menu::Add(std::wstring caption) {
    // Count() is read before the item is stored, so the first item gets index 0. Each item has its
    // own allocation, which keeps returned references valid when the vector grows.
    items_.push_back(
        std::make_unique<MenuItem>(MenuItem::Key{}, *this, Count(), std::move(caption)));
    peer_->Append(items_.back()->Look());
    return *items_.back();
}

MenuPeer& PeerAccess::Of(Menu& menu) {
    return *menu.peer_;
}

void Menu::Changed(const MenuItem& item) {
    peer_->Update(item.Index(), item.Look());
}

void Menu::ShowPopup() {
    Form& form = Owner();
    if (showing_ || !form.TakesEvents())
        return;
    // Messages are still handled while the menu is open, so a handler could call ShowPopup again;
    // the flag turns that call away.
    showing_ = true;
    const auto chosen = peer_->ShowPopup();
    showing_ = false;
    if (!chosen || *chosen < 0 || *chosen >= Count())
        return;
    MenuItem& item = Item(*chosen);
    if (item.IsSeparator())
        return;
    // The form may have unloaded while the menu was open: then the choice is dropped.
    form.Deliver([&item] { Invoke(item.OnClick); });
}

} // namespace varonel::ui
