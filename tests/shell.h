// shell.h -- a command line run by a test through the shell: what it printed and how it ended
#pragma once

#include <cstdio>
#include <string>

#include <sys/wait.h>

struct ShellRun {
    int status = -1;     // its exit status; -1 when it could not start or did not exit
    std::string out;     // its standard output (the command line says where standard error goes)
};

inline ShellRun RunShell(const std::string &command)
{
    ShellRun run;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.out.append(chunk, got);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}
