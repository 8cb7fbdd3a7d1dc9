// The readable-file probe, the same on every system: the read's own open, then closed.

#include "files/find.h"

#include "files/readfile.h"

int find(const char* name) {
    readsrc f;
    return readopen(name, f) ? 1 : 0;
}
