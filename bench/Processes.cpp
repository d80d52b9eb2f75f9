/*
 * Times a child command and passes the figures back through a pipe. RunMeasured starts the
 * benchmark's own executable again. In that process MeasureMain or AppearMain spawns the command,
 * reaps it with wait4 to get its resource usage, and prints one line through Report, which
 * RunMeasured parses. The command's own output goes to /dev/null, so it cannot mix with that line.
 */
#include "bench/Processes.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace varonel::bench {
namespace {

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The pointers refer to the strings inside `command`, which must stay alive and unchanged until
// the spawn call returns. The null at the end is what exec requires.
std::vector<char*> Argv(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts `command` with its output to /dev/null; 0 when it could not start.
pid_t Spawn(const std::vector<std::string>& command) {
    std::vector<char*> argv = Argv(command);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : 0;
}

// RunMeasured scans these five fields back in this order, so the two formats must change together.
void Report(const Finished& done) {
    std::printf("%d %.9f %.9f %.9f %ld\n", done.Ok ? 1 : 0, done.Seconds, done.UserSeconds,
                done.SystemSeconds, done.PeakKib);
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether `command` succeeds, its output thrown away.
bool Succeeds(const std::vector<std::string>& command) {
    const pid_t child = Spawn(command);
    int status = 0;
    // The test for 0 must come first: waitpid(0, ...) waits for any child in the process group,
    // and could reap the command AppearMain is watching.
    return child != 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

int MeasureMain(const std::vector<std::string>& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = Spawn(command);
    Finished done;
    int status = 0;
    rusage usage{};
    if (child != 0 && ::wait4(child, &status, 0, &usage) == child) {
        done.Seconds = Since(start);
        // A command that ran but failed keeps its times; only Ok tells it apart.
        done.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        done.UserSeconds = Seconds(usage.ru_utime);
        done.SystemSeconds = Seconds(usage.ru_stime);
        done.PeakKib = usage.ru_maxrss;
    }
    Report(done);
    return done.Ok ? 0 : 1;
}

int AppearMain(const std::string& title, const std::vector<std::string>& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = Spawn(command);
    Finished done;
    if (child == 0) {
        Report(done);
        return 1;
    }
    const std::vector<std::string> search{"xdotool", "search", "--onlyvisible", "--name", title};
    // Stays 0 if the 60 seconds run out, which the check after the kill takes as failure.
    double appeared = 0;
    while (Since(start) < 60) {
        if (Succeeds(search)) {
            appeared = Since(start);
            break;
        }
        int status = 0;
        // WNOHANG returns 0 while the command still runs, so polling goes on. A match has already
        // reaped it, so this path must not reach the kill below.
        if (::waitpid(child, &status, WNOHANG) == child) { // ended without a window
            Report(done);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    // The exit status is ignored because SIGKILL ended the command; success rests on the window
    // alone.
    if (::wait4(child, &status, 0, &usage) == child && appeared > 0) {
        done.Ok = true;
        done.Seconds = appeared;
        done.UserSeconds = Seconds(usage.ru_utime);
        done.SystemSeconds = Seconds(usage.ru_stime);
        done.PeakKib = usage.ru_maxrss;
    }
    Report(done);
    return done.Ok ? 0 : 1;
}

Finished RunMeasured(const std::string& self, const std::vector<std::string>& arguments) {
    std::vector<std::string> measured{self};
    measured.insert(measured.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Argv(measured);
    int pipeEnds[2];
    Finished done;
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return done;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string line;
    char buffer[256];
    // The read ends only when no write end is open, hence the parent closes its own first.
    for (ssize_t n; spawned == 0 && (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child)
        return done;
    int ok = 0;
    // A short or garbled line may have filled some fields, so a fresh Finished is returned
    // instead.
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %ld", &ok, &done.Seconds, &done.UserSeconds,
                    &done.SystemSeconds, &done.PeakKib) != 5)
        return Finished{};
    done.Ok = ok == 1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return done;
}

} // namespace varonel::bench
