// The reference converter on POSIX: iconv.
#include "common/convert.h"

#include <iconv.h>

#include <stdexcept>

// Lets iconv run over the input and, wherever it stops at something it cannot convert, writes "?"
// and starts again one byte further on.
std::string iconvert(std::string_view in, const char* from, const char* to, bool* ok) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        throw std::runtime_error(std::string("iconv_open ") + from + " -> " + to);
    std::string out(in.size() * 4 + 16, '\0');
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    if (ok)
        *ok = true;
    while (il > 0) {
        if (iconv(cd, &ip, &il, &op, &ol) == (std::size_t)-1) {
            if (ol == 0)
                break;
            *op++ = '?';
            --ol;
            ++ip;
            --il;
            if (ok)
                *ok = false;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}
