// What a new file takes over from another one: its permission bits and owner.
#pragma once

struct fileperms {
    bool known = false; // false: the new file gets what the target has (or a new file's bits)
    unsigned mode = 0;  // permission bits (on Windows the attributes a copy carries over)
    unsigned uid = 0, gid = 0;
};
