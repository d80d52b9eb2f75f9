#pragma once
// The program's message boxes and input box: always titled "Varonel", modal to the program.

#include <optional>
#include <string>
#include <string_view>

namespace varonel {

enum class MessageKind {
    Question,    // question icon, Yes and No, Yes the default
    Information, // information icon, OK
    Error,       // error icon, OK
};

enum class Answer { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Returns when the user has closed the box.
    virtual Answer Message(std::wstring_view text, MessageKind kind) = 0;
    // An input box titled "Varonel": the prompt, one text field holding `initial`, OK and
    // Cancel. The text as confirmed (possibly empty), or nothing when cancelled.
    virtual std::optional<std::wstring> Input(std::wstring_view prompt,
                                              std::wstring_view initial = {}) = 0;
};

} // namespace varonel
