#!/usr/bin/env bash
# The program as one installs it: cmake --install into a temporary prefix, then the Debian
# package built by CPack, its fields and files read with dpkg-deb, unpacked and run, and
# lintian's verdict. The package is built under umask 077, so modes that followed the umask
# would show.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=$1 version=$2 src=$3 cmake=$4 cpack=$5
needtool dpkg-deb dpkg
needtool dpkg-shlibdeps dpkg-dev
needtool file file
needtool lintian lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every directory under $1 is 0755.
dirs755() {
    local bad
    bad=$(find "$1" -mindepth 1 -type d ! -perm 0755)
    [ -z "$bad" ] || fail "directories not 0755 under $1:"$'\n'"$bad"
}

echo "== cmake --install into a temporary prefix"
"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
got=$(cd "$work/prefix" && find . -type f -printf '%P %m\n' | sort)
want="bin/shopprice 755
share/doc/shopprice/LICENSE 644
share/doc/shopprice/README.md 644
share/man/man1/shopprice.1 644
share/man/ru/man1/shopprice.1 644"
[ "$got" = "$want" ] || fail "installed files:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
# Under umask 002 the directories must still not be group-writable.
(umask 002 && "$cmake" --install "$build" --prefix "$work/prefix002" >/dev/null)
dirs755 "$work/prefix002"
cmp -s "$src/man/ru/shopprice.1" "$work/prefix/share/man/ru/man1/shopprice.1" ||
    fail "the installed Russian page differs from man/ru/shopprice.1"
"$work/prefix/bin/shopprice" --version | head -n 1 | grep -qx "shopprice $version" ||
    fail "the installed shopprice does not say version $version"

echo "== cpack -G DEB"
(umask 077 && cd "$build" && "$cpack" -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
}
arch=$(dpkg --print-architecture)
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} = 1 ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "shopprice_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"

echo "== fields"
field() { dpkg-deb -f "$deb" "$1"; }
for pair in "Package=shopprice" "Version=$version" "Architecture=$arch" "Section=utils" \
    "Priority=optional"; do
    [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "${pair%%=*} is '$(field "${pair%%=*}")'"
done
field Maintainer | grep -Eq '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "Maintainer '$(field Maintainer)'"
depends=$(field Depends)
for lib in libc6 libstdc++6; do
    sed 's/, /\n/g' <<<"$depends" | grep -q "^$lib (>= [0-9][^)]*)$" ||
        fail "Depends lacks a versioned $lib: $depends"
done
desc=$(field Description)
[ "$(head -n 1 <<<"$desc")" != "" ] || fail "no summary"
[ "$(wc -l <<<"$desc")" -ge 2 ] || fail "no extended description: $desc"

echo "== files"
got=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort -k3)
want="drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/shopprice
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/shopprice/
-rw-r--r-- root/root ./usr/share/doc/shopprice/README.md
-rw-r--r-- root/root ./usr/share/doc/shopprice/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/shopprice/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/shopprice.1.gz
drwxr-xr-x root/root ./usr/share/man/ru/
drwxr-xr-x root/root ./usr/share/man/ru/man1/
-rw-r--r-- root/root ./usr/share/man/ru/man1/shopprice.1.gz"
# "./" itself may or may not be listed, depending on the tar CPack uses.
got=$(grep -v ' \./$' <<<"$got")
[ "$got" = "$want" ] || fail "package files:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"

echo "== unpacked"
dpkg-deb -x "$deb" "$work/x"
x=$work/x/usr
"$x/bin/shopprice" --version | head -n 1 | grep -qx "shopprice $version" ||
    fail "the packaged shopprice does not say version $version"
file -b "$x/bin/shopprice" | grep -q ', stripped' || fail "not stripped: $(file -b "$x/bin/shopprice")"
# gzip -9n: no name and no time stamp in the header (flags 0, mtime 0), maximum compression.
for gz in "$x/share/man/man1/shopprice.1.gz" "$x/share/man/ru/man1/shopprice.1.gz" \
    "$x/share/doc/shopprice/changelog.gz"; do
    head=$(od -An -tx1 -N10 "$gz" | tr -d ' \n')
    [ "$head" = 1f8b0800000000000203 ] || fail "$gz is not gzip -9n (header $head)"
done
zcat "$x/share/man/man1/shopprice.1.gz" | cmp -s - "$src/man/shopprice.1" || fail "English page differs"
zcat "$x/share/man/ru/man1/shopprice.1.gz" | cmp -s - "$src/man/ru/shopprice.1" ||
    fail "Russian page differs"
head -n 1 "$x/share/doc/shopprice/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
grep -q '^License: Expat$' "$x/share/doc/shopprice/copyright" || fail "copyright names no MIT (Expat) licence"
zcat "$x/share/doc/shopprice/changelog.gz" | head -n 1 | grep -q "^shopprice ($version) " ||
    fail "the changelog's latest entry is not version $version (add one to packaging/changelog)"

echo "== lintian"
set +e
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>"$work/lintian.err"
rc=$?
set -e
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors"
fi
# With no error reported, any other status means lintian itself could not run.
[ $rc = 0 ] || { cat "$work/lintian.err" >&2; fail "lintian failed to run (status $rc)"; }
echo "package: $(basename "$deb"), lintian: no error"
