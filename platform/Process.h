#pragma once
// What the program needs to know about its own process.

#include <string>

namespace varonel {

class Process {
public:
    virtual ~Process() = default;

    // Claims the system-wide marker of a running Varonel. False when another copy holds it.
    // The claim lasts as long as this object.
    virtual bool ClaimSingleInstance() = 0;

    // The folder of the running program as the system reports it: no trailing backslash,
    // except at a drive root ("C:\").
    virtual std::wstring ProgramFolder() = 0;

    // The command-line text after the program's own path, as typed.
    virtual std::wstring CommandLineArguments() = 0;
};

} // namespace varonel
