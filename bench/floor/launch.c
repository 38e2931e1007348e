// Starts a program the way `make bench` times it: takes CLOCK_MONOTONIC just before exec and
// passes it to the program in YANDREL_LAUNCH_TIME (nanoseconds), so that the program counts
// from its exec rather than from its own static initialisation (the kernel keeps a process's
// start time in 10 ms ticks only). When the program ends it prints, on standard error:
//   launch: exit after 4.213 ms; peak memory 1.2 MB; status 0
// timed from the same moment, with the program's peak resident set from wait4.
//   bench-launch PROGRAM [ARGS...]
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long MonotonicNs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: bench-launch PROGRAM [ARGS...]\n");
        return 2;
    }
    // The child writes its moment before exec here, for the parent's exit time.
    long long* launched = mmap(NULL, sizeof *launched, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (launched == MAP_FAILED) {
        perror("bench-launch: mmap");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        perror("bench-launch: fork");
        return 2;
    }
    if (child == 0) {
        char value[32];
        const long long now = MonotonicNs();
        snprintf(value, sizeof value, "%lld", now);
        setenv("YANDREL_LAUNCH_TIME", value, 1);
        *launched = now;
        execvp(argv[1], argv + 1);
        perror("bench-launch: exec");
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) < 0) {
        perror("bench-launch: wait4");
        return 2;
    }
    const long long ended = MonotonicNs();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    fprintf(stderr, "launch: exit after %.3f ms; peak memory %.1f MB; status %d\n", (double)(ended - *launched) / 1e6,
            (double)usage.ru_maxrss / 1024.0, code);
    return code;
}
