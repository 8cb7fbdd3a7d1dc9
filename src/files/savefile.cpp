// Files replaced whole: the record of a replacement, the batches of its writes, its temporary
// file created, registered, committed or dropped, and the backup copy of the old content; the
// system's own steps are the platform's (replace.h).

#include "files/savefile.h"

#include "files/ending.h"
#include "files/find.h"
#include "files/readfile.h"
#include "files/replace.h"
#include "files/tempfile.h"
#include "files/writeall.h"

namespace {

// Whether the program's own file `name` could be replaced or made as a name now: what stands
// there may be replaced, or nothing does and the directory takes a new file.
bool makeable(const std::string& name) {
    std::string at = name;
    fileperms ignored;
    return replaceable(at, true, ignored) && roomfor(name);
}

constexpr std::size_t batch = 64 * 1024;
constexpr std::size_t piece = 64 * 1024; // what a backup copy reads at a time

// Marks `f` failed, with the kind of the system's failure just met when none is known yet.
void failing(savefile& f) {
    if (!f.failed && f.why == fault::none)
        f.why = faultnow();
    f.failed = true;
}

// `bytes` as the host's text files hold them: on Windows every line feed as carriage return and
// line feed.
std::string hosttext(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

// Writes `bytes` to the file whole, as the host's text unless `asis`; false (and `failed` set)
// when a write fails.
bool writeout(savefile& f, std::string_view bytes) {
    if (f.asis || !crlftext ? writeall(f.handle, bytes) : writeall(f.handle, hosttext(bytes)))
        return true;
    failing(f);
    return false;
}

// Renames the temporary file over the target; a refusal of another program's hold is tried
// again every 50 ms for holdretryms, so that a moment's hold fails no replacement.
bool inplace(savefile& f) {
    constexpr int step = 50;
    for (int waited = 0;; waited += step) {
        if (tempinplace(f.temp, f.target))
            return true;
        fault why = faultnow();
        if (!passing(why) || waited >= holdretryms) {
            // A refusal of the target itself is another program's hold where one holds it.
            f.why = why == fault::denied && heldnow(f.target) == fault::held ? fault::held : why;
            return false;
        }
        pausems(step);
    }
}

// Writes out the pending bytes.
bool flush(savefile& f) {
    bool ok = writeout(f, f.pending);
    f.pending.clear();
    return ok;
}

// The temporary file is done with: renamed into place, or removed.
void forget(savefile& f) {
    forgettemp(f.place);
    f.place = -1;
    f.temp.clear();
}

} // namespace

savefile::~savefile() {
    savedrop(*this);
}

bool savebegin(savefile& f, const std::string& target, bool ownname) {
    savedrop(f); // nothing of an earlier replacement through `f` stays unfinished
    f.failed = false;
    f.why = fault::none;
    f.found = fileperms{};
    f.from = fileperms{};
    f.spare = false;
    f.asis = false;
    f.target = target;
    f.ownname = ownname;
    if (!replaceable(f.target, ownname, f.found)) {
        f.why = faultnow();
        return false;
    }
    // An ending signal between creating the file and registering it would leave it behind.
    holdending hold;
    f.handle = tempbeside(f.target, f.temp);
    if (f.handle == -1) {
        f.why = faultnow();
        return false;
    }
    f.place = registertemp(f.temp.c_str());
    return true;
}

fault saveheld(const std::string& target) {
    return heldnow(target);
}

bool savewrite(savefile& f, std::string_view bytes) {
    if (f.handle == -1 || f.failed) {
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
        return flush(f) && writeout(f, bytes);
    f.pending.append(bytes);
    return flush(f);
}

bool saveflush(savefile& f) {
    if (f.handle == -1 || f.failed) {
        f.failed = true;
        return false;
    }
    return flush(f);
}

bool savecommit(savefile& f) {
    if (f.handle == -1 || f.failed || !flush(f)) {
        savedrop(f);
        return false;
    }
    bool ok = tempclose(f.handle, f.temp, f.from.known ? f.from : f.found);
    if (!ok)
        failing(f);
    f.handle = -1;
    if (!ok || !inplace(f)) {
        f.failed = true;
        if (!f.spare)
            savedrop(f);
        return false;
    }
    forget(f);
    return true;
}

void savedrop(savefile& f) {
    f.pending.clear();
    if (f.handle != -1) {
        tempabandon(f.handle);
        f.handle = -1;
    }
    if (!f.temp.empty())
        removenow(f.temp.c_str());
    forget(f);
}

bool savewhole(const std::string& target, std::string_view bytes, fault* why) {
    savefile f;
    bool ok = savebegin(f, target) && savewrite(f, bytes) && savecommit(f);
    if (!ok)
        savedrop(f);
    if (why != nullptr)
        *why = f.why;
    return ok;
}

bool backupbegin(savebak& b, const savefile& f, const std::string& copy) {
    savedrop(b.k);
    b.copy.clear();
    b.first.clear();
    if (!readopen(f.target.c_str(), b.src))
        return !present(f.target.c_str()); // gone: nothing to back up
    b.first.resize(piece);
    long long n = readpiece(b.src, b.first.data(), piece);
    b.first.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (n < 0 || !readperms(b.src, b.was))
        return false;
    if (n == 0) {
        readclose(b.src);
        return true;
    }
    // The copy is the program's own file, never written through a link another user may have
    // put in its place.
    if (!makeable(copy))
        return false;
    b.copy = copy;
    return true;
}

namespace {

bool copyout(savebak& b, savefile& f) {
    // The new content is written out first: if that fails there is nothing to back up for,
    // and savecommit refuses.
    if (f.handle == -1 || f.failed || !flush(f) || b.copy.empty())
        return true;
    // The copy's temporary file has a place of its own in the registry beside the filling's.
    if (!savebegin(b.k, b.copy, true)) {
        f.why = b.k.why;
        return false;
    }
    b.k.from = b.was;
    b.k.asis = true; // the same bytes, line ends and all
    bool ok = savewrite(b.k, b.first);
    std::string buf(piece, '\0');
    for (long long n; ok && (n = readpiece(b.src, buf.data(), buf.size())) != 0;)
        ok = n > 0 && savewrite(b.k, std::string_view(buf.data(), static_cast<std::size_t>(n)));
    ok = ok && savecommit(b.k);
    if (!ok) {
        savedrop(b.k);
        f.why = b.k.why; // told as the filling's: its db.dat stays as it was
    }
    return ok;
}

} // namespace

// The old content is let go before the commit: Windows replaces no file a handle holds open.
bool backupmake(savebak& b, savefile& f) {
    bool ok = copyout(b, f);
    readclose(b.src);
    return ok;
}

bool savebackup(savefile& f, const std::string& copy) {
    savebak b;
    return backupbegin(b, f, copy) && backupmake(b, f);
}

bool savespare(savefile& f, const std::string& spare, std::string& keptas) {
    if (f.handle != -1) {
        // Not committed: the new content is written out and closed here.
        if (f.failed || !flush(f)) {
            savedrop(f);
            return false;
        }
        // Its bytes are all written: a sync or a mode that fails here keeps them no less than
        // the failing commit's own close does, and they are kept all the same.
        tempclose(f.handle, f.temp, f.from.known ? f.from : f.found);
        f.handle = -1;
    }
    if (f.temp.empty())
        return false; // dropped: its content could not be written out
    keptas = tempkeepas(f.temp, spare) ? spare : f.temp;
    forget(f);
    return true;
}
