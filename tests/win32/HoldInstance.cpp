// Test helper: claims the marker of a running Varonel, says so on standard output and holds
// it until its standard input closes. The black-box run uses it to stand for a running copy.
#include "platform/win32/Win32Process.h"

#include <cstdio>
#include <windows.h>

int main() {
    varonel::win32::Win32Process process;
    if (!process.ClaimSingleInstance()) {
        std::puts("busy");
        return 1;
    }
    std::puts("holding");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
