#include "platform/ui/Application.h"

#include "platform/ui/Form.h"

#include <algorithm>

namespace varonel::ui {

Application::~Application() {
    DisposeNow();
}

void Application::Run() {
    DisposeNow(); // the code that called Run is no handler
    // A quit request can be taken while a form is loaded again (loaded after the last one went,
    // before the loop saw the request); the program then keeps running for that form.
    while (!loaded_.empty() && backend_.RunLoop()) {
    }
    DisposeNow();
}

void Application::DisposeLater(std::shared_ptr<void> object) {
    if (object)
        disposals_.push_back(std::move(object));
}

void Application::DisposeNow() {
    // Destroying one object may hand over another.
    while (!disposals_.empty()) {
        auto batch = std::move(disposals_);
        disposals_.clear();
        batch.clear();
    }
}

Application::EventScope::~EventScope() {
    if (--app_.eventDepth_ == 0)
        app_.DisposeNow();
}

void Application::FormLoaded(Form& form) {
    loaded_.push_back(&form);
}

void Application::FormGone(Form& form, bool unloaded) {
    const auto it = std::find(loaded_.begin(), loaded_.end(), &form);
    if (it == loaded_.end())
        return;
    loaded_.erase(it);
    if (unloaded && loaded_.empty())
        backend_.Quit();
}

bool Application::IsLoaded(const Form* form) const {
    return std::find(loaded_.begin(), loaded_.end(), form) != loaded_.end();
}

Form* Application::OwnerFor(const Form& form) const {
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
        if (*it != &form && (*it)->Visible())
            return *it;
    return nullptr;
}

WaitPointer::WaitPointer(Application& app) : app_(app) {
    if (app_.waiting_++ == 0)
        app_.backend_.SetWaitPointer(true);
}

WaitPointer::~WaitPointer() {
    if (--app_.waiting_ == 0)
        app_.backend_.SetWaitPointer(false);
}

} // namespace varonel::ui
