#pragma once
// A popup menu of a form: captions, separators ("-") and check marks.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varonel::ui {

class Menu;

class MenuItem {
public:
    class Key {
        friend class Menu;
        Key() = default;
    };
    MenuItem(Key, Menu& menu, int index, std::wstring caption);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Runs when the user chooses the item from the shown menu. Separators never run it.
    std::function<void()> OnClick;

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    bool IsSeparator() const { return caption_ == L"-"; }

    // Setting the check mark runs no Click: the menu commands set their own and each other's
    // marks (a pair that acts as radio items), which would otherwise run each other.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    int Index() const { return index_; }

private:
    friend class Menu;
    MenuItemLook Look() const { return {caption_, IsSeparator(), checked_}; }

    Menu& menu_;
    int index_;
    std::wstring caption_;
    bool checked_ = false;
};

class Menu final : public Component {
public:
    explicit Menu(Form& owner);

    // Appends an item; the reference stays valid as long as the menu.
    MenuItem& Add(std::wstring caption);
    int Count() const { return static_cast<int>(items_.size()); }
    MenuItem& Item(int index) { return *items_.at(static_cast<std::size_t>(index)); }

    // Shows the menu at the mouse position and returns when it is closed, after the chosen
    // item's OnClick has run. Nothing while the form takes no events or while this menu is
    // already shown (a handler running during the open menu cannot open it a second time).
    void ShowPopup();

private:
    friend class MenuItem;
    friend struct PeerAccess;

    void Changed(const MenuItem& item);
    void ReleaseNative() override { peer_->Release(); }

    std::unique_ptr<MenuPeer> peer_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    bool showing_ = false;
};

} // namespace varonel::ui
