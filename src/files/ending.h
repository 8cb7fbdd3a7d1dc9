// Which signals end the run, and the hold of them that keeps a step (creating a temporary file
// and registering it, say) from being cut in half.
#pragma once

// Calls `fn` for each signal whose default action ends the program. They remove the registered
// temporary files before the program ends; the hold below holds them back.
void everyending(void (*fn)(int sig));

// Holds the ending signals back while it lives; a signal that arrives meanwhile is acted on
// when the outermost hold ends.
class holdending {
  public:
    holdending();
    ~holdending();
    holdending(const holdending&) = delete;
    holdending& operator=(const holdending&) = delete;
};
