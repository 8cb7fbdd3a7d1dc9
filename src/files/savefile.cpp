// Files replaced whole: the batches of the writes, the commit, and the copy of the old content;
// the steps that touch the file system are the platform's (replace.h).

#include "files/savefile.h"

#include "files/readfile.h"
#include "files/replace.h"

namespace {

constexpr std::size_t batch = 64 * 1024;

// Passes `bytes` to the file whole; false (and `failed` set) when a write fails.
bool passon(savefile& f, std::string_view bytes) {
    if (replwrite(f, bytes))
        return true;
    f.failed = true;
    return false;
}

// Passes the pending bytes to the file.
bool flush(savefile& f) {
    bool ok = passon(f, f.pending);
    f.pending.clear();
    return ok;
}

} // namespace

savefile::~savefile() {
    savedrop(*this);
}

bool savebegin(savefile& f, const std::string& target, bool ownname) {
    savedrop(f); // nothing of an earlier replacement through `f` stays unfinished
    f.failed = false;
    f.from = filekeep{};
    f.asis = false;
    f.target = target;
    f.ownname = ownname;
    return replbegin(f);
}

bool savewrite(savefile& f, std::string_view bytes) {
    if (f.fd < 0 || f.failed) {
        f.failed = true;
        return false;
    }
    if (f.pending.size() + bytes.size() < batch) {
        f.pending.append(bytes);
        return true;
    }
    // A batch is full: what is pending goes first, then these bytes, without copying a
    // large piece of them.
    if (bytes.size() >= batch)
        return flush(f) && passon(f, bytes);
    f.pending.append(bytes);
    return flush(f);
}

bool savepass(savefile& f) {
    if (f.fd < 0 || f.failed) {
        f.failed = true;
        return false;
    }
    return flush(f);
}

bool savecommit(savefile& f) {
    if (f.fd < 0 || f.failed || !flush(f)) {
        savedrop(f);
        return false;
    }
    if (!replput(f)) {
        f.failed = true;
        savedrop(f);
        return false;
    }
    return true;
}

void savedrop(savefile& f) {
    f.pending.clear();
    repldrop(f);
}

bool savewhole(const std::string& target, std::string_view bytes) {
    savefile f;
    if (!savebegin(f, target))
        return false;
    if (!savewrite(f, bytes)) {
        savedrop(f);
        return false;
    }
    return savecommit(f);
}

bool savekeep(savefile& f, const std::string& copy) {
    // The new content is written out first: if that fails there is nothing to keep a copy
    // for, and savecommit refuses.
    if (f.fd < 0 || f.failed || !flush(f))
        return true;
    filekeep was;
    int there = replstat(f.target, was);
    if (there <= 0)
        return there == 0; // gone meanwhile: nothing to keep
    std::string old;
    if (!readwhole(f.target.c_str(), old))
        return false;
    if (old.empty())
        return true;
    // The copy's temporary file has a place of its own in the registry beside the filling's.
    // It is the program's own file, never written through a link another user may have put
    // in its place.
    savefile k;
    if (!savebegin(k, copy, true))
        return false;
    k.from = was;
    k.asis = true; // the same bytes, line ends and all
    bool ok = savewrite(k, old) && savecommit(k);
    if (!ok)
        savedrop(k);
    return ok;
}
