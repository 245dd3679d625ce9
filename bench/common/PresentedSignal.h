// The programs timed by bench_time_to_present tell it when their first frame
// is on screen by writing one byte to the descriptor named in
// VORLIN_PRESENTED_FD; without that variable this does nothing. Only the
// first call writes: the variable goes with it.
#pragma once

#include <cstdlib>
#include <unistd.h>

inline void SignalFirstPresent()
{
    const char* fd = std::getenv("VORLIN_PRESENTED_FD");
    if (!fd)
        return;
    const int descriptor = std::atoi(fd);
    unsetenv("VORLIN_PRESENTED_FD");
    const char byte = 1;
    (void)!write(descriptor, &byte, 1);
}
