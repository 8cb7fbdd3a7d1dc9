// The resident size on Windows: the process's working set.
#include "common/resident.h"

#include <windows.h>

#include <psapi.h> // after windows.h, whose types it takes

long rsskib() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc))
        return -1;
    return static_cast<long>(pmc.WorkingSetSize / 1024);
}
