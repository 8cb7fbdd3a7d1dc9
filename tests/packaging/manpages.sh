#!/usr/bin/env bash
# Both manual pages render with no warning, parse for whatis, and name both data files and
# the backup of db.dat.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
man=$1
needtool groff groff-base
needtool lexgrog man-db
# man-db confines its helpers with seccomp, which kills them under a preloaded library such as
# faketime's (reproducibility checks run the build so); the pages are our own.
export MAN_DISABLE_SECCOMP=1

for page in "$man/shopprice.1" "$man/ru/shopprice.1"; do
    [ -f "$page" ] || fail "$page is missing"
    warn=$(groff -man -Tutf8 -K utf8 -ww -z "$page" 2>&1) || fail "groff failed on $page"
    [ -z "$warn" ] || fail "groff warns on $page:"$'\n'"$warn"
    # What lintian runs: man's own check of the page.
    warn=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
        fail "man failed on $page"
    [ -z "$warn" ] || fail "man warns on $page:"$'\n'"$warn"
    lexgrog "$page" | grep -q ': "shopprice - ' || fail "$page has no whatis line: $(lexgrog "$page")"

    text=$(groff -man -Tutf8 -K utf8 -P-cbou "$page" 2>/dev/null)
    for word in db.dat db.dat.bak out.dat --help --version CP1251 LC_CTYPE \
        Esc Backspace Delete Ctrl+U Ctrl+W Ctrl+K Ctrl+D "<< Yes >>    no"; do
        grep -qF -- "$word" <<<"$text" || fail "$page does not name $word"
    done
done

# The Russian page is read as UTF-8: its section titles come out as Cyrillic.
ru=$(groff -man -Tutf8 -K utf8 -P-cbou "$man/ru/shopprice.1")
for title in ИМЯ СИНТАКСИС ОПИСАНИЕ ФАЙЛЫ ОКРУЖЕНИЕ "КОД ВОЗВРАТА" ПРИМЕРЫ; do
    grep -q "^$title" <<<"$ru" || fail "the Russian page has no section $title"
done
en=$(groff -man -Tutf8 -K utf8 -P-cbou "$man/shopprice.1")
for title in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -q "^$title" <<<"$en" || fail "the English page has no section $title"
done
echo "manual pages: no warning"
