// The Windows side of the ending events and of their hold.
//
// What ends the program here is the console's control events (Ctrl+C, Ctrl+Break, closing the
// window, logging off, shutting down). Their handler runs in a thread of its own while the
// program goes on, so the hold is a lock that the handler takes too: it waits for a hold to
// end, and once it has the lock no new temporary file can be made before the program ends.

#include "files/ending.h"

#include <windows.h>

#include <mutex>

namespace {

// The control events whose default action ends the program.
constexpr DWORD endingevents[] = {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
                                  CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT};

std::recursive_mutex& guard() {
    static std::recursive_mutex m;
    return m;
}

} // namespace

void everyending(void (*fn)(int)) {
    for (DWORD ev : endingevents)
        fn(static_cast<int>(ev));
}

holdending::holdending() {
    guard().lock();
}

holdending::~holdending() {
    guard().unlock();
}
