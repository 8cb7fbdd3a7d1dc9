// The resident size of the test process, one side for each platform: the kernel's VmRSS on
// POSIX (resident_posix.cpp), the working set on Windows (resident_win.cpp).
#pragma once

// The resident size of this process in KiB; -1 when it cannot be told.
long rsskib();
