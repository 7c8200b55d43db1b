// Runs build/throng as a child process (no shell) and collects its output and exit code.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

struct RunResult {
    // Stays -1 when the pipes cannot be made and nothing was run.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `inChild` runs in the child just before the binary starts (to drop privileges, say).
inline RunResult RunThrong(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                           void (*inChild)() = nullptr) {
    RunResult r;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // putenv keeps the pointer itself, so the strings in `env` must live until execv; being
        // set in the child, they leave the test's own environment alone.
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        if (inChild) inChild();
        std::vector<char*> argv;
        std::string bin = THRONG_BINARY;
        argv.push_back(bin.data());
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end open, read would never return 0 and the loop below would
    // not finish.
    close(outPipe[1]);
    close(errPipe[1]);
    // Read both pipes without deadlocking on a full one.
    fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
    fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    bool outOpen = true, errOpen = true;
    char buf[4096];
    while (outOpen || errOpen) {
        bool progressed = false;
        if (outOpen) {
            // A negative result, such as nothing to read yet, leaves the pipe open for another
            // try; only 0 means the writers are gone.
            ssize_t n = read(outPipe[0], buf, sizeof buf);
            if (n > 0) r.out.append(buf, static_cast<size_t>(n)), progressed = true;
            else if (n == 0) outOpen = false;
        }
        if (errOpen) {
            ssize_t n = read(errPipe[0], buf, sizeof buf);
            if (n > 0) r.err.append(buf, static_cast<size_t>(n)), progressed = true;
            else if (n == 0) errOpen = false;
        }
        if (!progressed) usleep(1000);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    // Waiting comes after draining, since a child blocked on a full pipe could not exit.
    waitpid(pid, &status, 0);
    // A signal death is reported as 128 plus its number: SIGKILL (9) gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}
