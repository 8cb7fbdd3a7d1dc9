// Bytes at hand as a db.dat source, handed out a few at a time, as the file's reads would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "shopdata/dbread.h"

// `bytes` as a source, handed out `piece` bytes at a time; `bytes` must outlive it.
inline dbsource piecesof(std::string_view bytes, std::size_t piece = dbpiece) {
    return [bytes, piece, at = std::size_t(0)](char* to, std::size_t room) mutable {
        std::size_t n = std::min({piece, room, bytes.size() - at});
        if (n > 0)
            std::memcpy(to, bytes.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}

// `bytes` as a source in two pieces, the first of `cut` bytes, each as large as the room
// allows; `bytes` must outlive it.
inline dbsource twopieces(std::string_view bytes, std::size_t cut) {
    return [bytes, cut, at = std::size_t(0)](char* to, std::size_t room) mutable {
        std::size_t n = std::min(room, (at < cut ? cut : bytes.size()) - at);
        if (n > 0)
            std::memcpy(to, bytes.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}
