#pragma once
// The program's platform for the benchmark: pictures are real files (FilePictures), and
// everything else the composition asks for, the screen size and the background colour, comes
// from the in-memory platform that the tests use.

#include "bench/FilePictures.h"
#include "platform/Platform.h"
#include "platform/memory/MemoryPlatform.h"

namespace varonel::bench {

struct FilePlatform {
    MemoryPlatform memory;
    FilePictures pictures;

    // Holds references into this object, which therefore stays where it is.
    Platform Services() {
        return Platform{memory.process, memory.files, memory.profile, pictures,      memory.desktop,
                        memory.dialogs, memory.clock, memory.ui,      memory.startUp};
    }
};

} // namespace varonel::bench
