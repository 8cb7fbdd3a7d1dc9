// The encoding db.dat is written in, where its first bytes give away one other than
// Windows-1251: a byte-order mark, or text that is valid UTF-8.
#pragma once

#include <string_view>

enum class dbcharset {
    cp1251,  // Windows-1251, or nothing tells otherwise
    utf8,    // valid UTF-8 with a Cyrillic letter in it
    utf8bom, // UTF-8 that opens with its byte-order mark
    utf16,   // UTF-16 that opens with its byte-order mark, either byte order
};

// The encoding the first bytes of db.dat give away; `head` is the whole file when `whole`, so
// that a UTF-8 sequence cut at its end is cut there and not by the reader's piece. A
// Windows-1251 text with Cyrillic letters is almost never valid UTF-8: a letter's byte is
// seldom followed by one that could go on a sequence.
dbcharset charsetof(std::string_view head, bool whole);

// The encoding's name in Windows-1251, as a user finds it in an editor's list.
std::string_view charsetname(dbcharset c);
