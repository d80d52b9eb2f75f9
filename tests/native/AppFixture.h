#pragma once
// An App on the in-memory platform, installed in C:\Varonel\ with start-up done.

#include "core/AppState.h"
#include "core/Startup.h"
#include "pictures/BmpFile.h"
#include "platform/memory/MemoryPlatform.h"

#include <string>
#include <vector>

namespace varonel::testing {

// The ASCII names of sections and keys, for building settings files in tests.
inline std::string Ascii(std::wstring_view text) {
    return std::string(text.begin(), text.end());
}

// The BMP file of `image`, as a picture file on the in-memory file system.
inline std::string BmpBytes(const Image& image) {
    const auto header = bmp::Header(image);
    std::string bytes(header.begin(), header.end());
    for (int y = image.Height() - 1; y >= 0; --y)
        bytes.append(reinterpret_cast<const char*>(image.Row(y)), image.Stride());
    return bytes;
}

struct AppFixture {
    MemoryPlatform os;
    App app{os.Services(), os.ui};

    AppFixture() { FixPaths(app.State, app.Os.process); }

    // Replaces Varonel.Ini by the given bytes (code page 932).
    void Ini(const std::string& bytes) { os.files.Put(app.State.IniPath, bytes); }
    std::string IniBytes() { return os.files.Get(app.State.IniPath).value_or(""); }
    // The non-empty lines of Varonel.Ini in file order: into an empty file each write of a new
    // key appends, so the lines show the order of the writes.
    std::vector<std::string> IniLines() {
        std::vector<std::string> lines;
        std::string line;
        for (const char c : IniBytes() + "\n") {
            if (c == '\r')
                continue;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        }
        return lines;
    }

    // A BMP file of one colour; its size tells pictures apart after composition.
    void PutPicture(const std::wstring& path, int width, int height, Rgb colour = {200, 10, 10}) {
        os.files.Put(path, BmpBytes(Image::Filled(width, height, colour)));
    }
    // What the last composition wrote to Varonel.Bmp, if anything.
    std::optional<Image> ComposedPicture() {
        const auto bytes = os.files.Get(app.State.BmpPath);
        return bytes ? bmp::Decode(*bytes) : std::nullopt;
    }
};

} // namespace varonel::testing
