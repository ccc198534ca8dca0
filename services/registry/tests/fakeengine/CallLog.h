#pragma once
// What the fake engine libraries were called with: one line per call, shared through a file
// that the test names in the environment variable FAKE_ENGINE_LOG.
#include <windows.h>

#include <cstdarg>
#include <cstdio>

inline void FakeLog(const char* format, ...)
{
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("FAKE_ENGINE_LOG", path, MAX_PATH))
        return;
    FILE* f = std::fopen(path, "a");
    if (!f)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fputc('\n', f);
    std::fclose(f);
}
