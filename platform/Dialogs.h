#pragma once
// The program's message boxes: always titled "Varonel", modal to the program.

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
};

} // namespace varonel
