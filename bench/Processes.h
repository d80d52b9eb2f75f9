#pragma once
// Running a command as a measured process for the benchmarks: its wall time, its processor
// time in its own code and in the kernel, and its largest resident set.

#include <string>
#include <vector>

namespace varonel::bench {

struct Finished {
    bool Ok = false;
    double Seconds = 0;
    double UserSeconds = 0;   // the child's processor time in its own code
    double SystemSeconds = 0; // and in the kernel: page faults, file writes
    long PeakKib = 0;         // the child's largest resident set
};

// The --measure process: runs `command` with its output to /dev/null, waits for it and prints
// what Finished holds in one line; exits non-zero when the command failed.
int MeasureMain(const std::vector<std::string>& command);

// The --appear process: starts `command`, waits until a visible window whose title matches
// `title` (a regular expression, as xdotool takes it) is on the X display, then ends the
// command. Seconds is the time until the window appeared, PeakKib the command's largest
// resident set until then.
int AppearMain(const std::string& title, const std::vector<std::string>& command);

// Runs `arguments` (a mode above and its command) through a fresh process of `self`, the
// benchmark's own executable, and reads back what it printed. A child started by posix_spawn
// (vfork, then exec) is charged, in ru_maxrss, with the largest resident set of the process
// that spawned it: from a benchmark that has held a decoded photo, every child would seem to
// need at least that much. The fresh process has only just started, so what it passes on is
// the few MiB of an idle process.
Finished RunMeasured(const std::string& self, const std::vector<std::string>& arguments);

} // namespace varonel::bench
