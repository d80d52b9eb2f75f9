#pragma once
// The program's side of the message loop: which forms are loaded, and the rule that the
// program ends when its last loaded form is unloaded. See platform/ui/Toolkit.h.

#include "platform/ui/Peers.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varonel::ui {

class Form;

class Application {
public:
    explicit Application(Backend& backend) : backend_(backend) {}
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Handles events until the last loaded form is unloaded. Returns at once when no form is
    // loaded.
    void Run();

    std::size_t LoadedForms() const { return loaded_.size(); }

    // Destroys `object` once no handler can be running: when the outermost event being handled
    // ends, when Run starts or ends, at the latest with the Application. A window object may
    // not be destroyed from inside one of its own handlers; this hands it over instead.
    void DisposeLater(std::shared_ptr<void> object);

    // The platform's order of two texts without regard to letter case: negative, zero or
    // positive. Sorted list boxes keep their entries in this order.
    int Collate(std::wstring_view a, std::wstring_view b) { return backend_.Collate(a, b); }
    // Bytes that order as Collate orders the text (see Backend::SortKey); nothing when the
    // platform cannot make them.
    std::optional<std::string> SortKey(std::wstring_view text);
    // Where a sorted list box puts these texts when they are added one after the other: the
    // indexes of `texts` in Collate order, texts that collate equal in the order given. Many
    // texts are ordered by their sort keys, each taken once.
    std::vector<std::size_t> SortedOrder(const std::vector<std::wstring_view>& texts);
    // The same for `count` texts that `text` makes one at a time, in `scratch` if it needs
    // room: no text needs to be held longer than its sort key takes.
    using TextOf = std::function<std::wstring_view(std::size_t index, std::wstring& scratch)>;
    std::vector<std::size_t> SortedOrder(std::size_t count, const TextOf& text);

    // The program's icon, `pixels` square, drawn on the system window colour: what a picture
    // box shows as the program's icon.
    std::shared_ptr<const Image> ProgramIcon(int pixels) { return backend_.ProgramIcon(pixels); }

    // True while a WaitPointer lives.
    bool Waiting() const { return waiting_ > 0; }

    Backend& Native() { return backend_; }

    // Held by the model while it delivers a native event; the outermost one ending is the
    // moment when objects handed to DisposeLater can go.
    class EventScope {
    public:
        explicit EventScope(Application& app) : app_(app) { ++app_.eventDepth_; }
        ~EventScope();
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        Application& app_;
    };

private:
    friend class Form;
    friend class WaitPointer;
    void FormLoaded(Form& form);
    // `unloaded`: the form's unload steps ran; false when it is only being destroyed.
    void FormGone(Form& form, bool unloaded);
    bool IsLoaded(const Form* form) const;
    // The latest loaded form other than `form` that is visible: a modal form's owner.
    Form* OwnerFor(const Form& form) const;
    void DisposeNow();

    Backend& backend_;
    std::vector<Form*> loaded_;
    std::vector<std::shared_ptr<void>> disposals_;
    int eventDepth_ = 0;
    int waiting_ = 0;
};

// Work that runs on the window thread once the program waits for the user again, so that the
// user's input comes first and a newer request replaces one that has not run. The Request
// before OnIdle ran is the same one; an IdleTask destroyed or cancelled before then never
// runs. OnIdle may ask again.
class IdleTask {
public:
    explicit IdleTask(Application& app) : app_(app) {}
    ~IdleTask() { Cancel(); }
    IdleTask(const IdleTask&) = delete;
    IdleTask& operator=(const IdleTask&) = delete;

    std::function<void()> OnIdle;

    void Request();
    void Cancel();
    bool Requested() const { return asked_ != nullptr; }
    // True while the user's input waits: OnIdle's work, when long, stops and asks again.
    bool InputWaiting() { return app_.Native().InputWaiting(); }

private:
    void Run();

    Application& app_;
    // Shared with the one request the backend holds; false once cancelled.
    std::shared_ptr<bool> asked_;
};

// The hourglass over the whole program for the lifetime of the object; the normal pointers
// once the last of several nested ones is gone.
class WaitPointer {
public:
    explicit WaitPointer(Application& app);
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    Application& app_;
};

} // namespace varonel::ui
