#include "platform/ui/Application.h"

#include "platform/ui/Form.h"

#include <algorithm>

namespace varonel::ui {

namespace {

// Ordering more texts than this takes each one's sort key first: one pass of the collation
// per text instead of one per comparison, which with the platform's collation is most of the
// time.
constexpr std::size_t FewToSort = 16;

} // namespace

std::optional<std::string> Application::SortKey(std::wstring_view text) {
    std::string key;
    if (!backend_.AppendSortKey(text, key))
        return std::nullopt;
    return key;
}

std::vector<std::size_t> Application::SortedOrder(const std::vector<std::wstring_view>& texts) {
    return SortedOrder(texts.size(), [&texts](std::size_t i, std::wstring&) { return texts[i]; });
}

// The keys lie one after the other in one buffer: one allocation for all of them.
std::vector<std::size_t> Application::SortedOrder(std::size_t count, const TextOf& text) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::wstring scratch;
    if (count > FewToSort) {
        std::string buffer;
        std::vector<std::size_t> starts; // key i is buffer[starts[i], starts[i + 1])
        starts.reserve(count + 1);
        bool keyed = true;
        for (std::size_t i = 0; i < count && keyed; ++i) {
            const std::wstring_view one = text(i, scratch);
            if (i == 0) // about two bytes a character, as the platforms' keys are
                buffer.reserve(count * (2 * one.size() + 8));
            starts.push_back(buffer.size());
            keyed = backend_.AppendSortKey(one, buffer);
        }
        if (keyed) {
            starts.push_back(buffer.size());
            const std::string_view all = buffer;
            const auto key = [&](std::size_t i) {
                return all.substr(starts[i], starts[i + 1] - starts[i]);
            };
            std::stable_sort(order.begin(), order.end(),
                             [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
            return order;
        }
    }
    std::vector<std::wstring> texts;
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        texts.emplace_back(text(i, scratch));
    std::stable_sort(order.begin(), order.end(), [this, &texts](std::size_t a, std::size_t b) {
        return Collate(texts[a], texts[b]) < 0;
    });
    return order;
}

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

void IdleTask::Request() {
    if (asked_)
        return;
    asked_ = std::make_shared<bool>(true);
    app_.Native().WhenIdle([this, asked = asked_] {
        if (*asked)
            Run();
    });
}

void IdleTask::Cancel() {
    if (asked_)
        *asked_ = false;
    asked_.reset();
}

void IdleTask::Run() {
    asked_.reset();
    Application::EventScope scope(app_);
    if (OnIdle)
        OnIdle();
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
