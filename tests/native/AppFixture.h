#pragma once
// An App on the in-memory platform, installed in C:\Varonel\ with start-up done.

#include "core/AppState.h"
#include "core/Startup.h"
#include "platform/memory/MemoryPlatform.h"

#include <string>

namespace varonel::testing {

// The ASCII names of sections and keys, for building settings files in tests.
inline std::string Ascii(std::wstring_view text) {
    return std::string(text.begin(), text.end());
}

struct AppFixture {
    MemoryPlatform os;
    App app{os.Services(), {}};

    AppFixture() { FixPaths(app); }

    // Replaces Varonel.Ini by the given bytes (code page 932).
    void Ini(const std::string& bytes) { os.files.Put(app.State.IniPath, bytes); }
    std::string IniBytes() { return os.files.Get(app.State.IniPath).value_or(""); }
};

} // namespace varonel::testing
