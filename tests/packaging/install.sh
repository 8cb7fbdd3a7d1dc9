#!/usr/bin/env bash
# The program as cmake --install puts it in place: the files and their modes in a temporary
# prefix, directories 0755 under umask 002, the installed program's version, and the uninstall
# target taking all of it away again.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=$1 version=$2 src=$3 cmake=$4

work=$(mktemp -d)
manifest=$build/install_manifest.txt
# The test's installs rewrite the build's list of installed files: the one a user's own
# install left is put back, so that the uninstall target still finds what that put in place.
[ ! -e "$manifest" ] || cp -p "$manifest" "$work/manifest"
restore() {
    if [ -e "$work/manifest" ]; then cp -p "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap restore EXIT

install() {
    "$cmake" --install "$build" --prefix "$1" >"$work/install.log" 2>&1 || {
        cat "$work/install.log" >&2
        fail "cmake --install failed"
    }
}

install "$work/prefix"
got=$(cd "$work/prefix" && find . -type f -printf '%P %m\n' | sort)
want="bin/shopprice 755
share/doc/shopprice/LICENSE 644
share/doc/shopprice/README 644
share/man/man1/shopprice.1 644
share/man/ru/man1/shopprice.1 644"
[ "$got" = "$want" ] || fail "installed files:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
for f in man/ru/shopprice.1:share/man/ru/man1/shopprice.1 packaging/README:share/doc/shopprice/README; do
    cmp -s "$src/${f%%:*}" "$work/prefix/${f#*:}" || fail "the installed ${f#*:} differs from ${f%%:*}"
done
"$work/prefix/bin/shopprice" --version | head -n 1 | grep -qx "shopprice $version" ||
    fail "the installed shopprice does not say version $version"

# The package's documentation is the user's text: no build, CI or benchmark notes.
for word in cmake ctest .ci bench; do
    ! grep -qiw -- "$word" "$src/packaging/README" || fail "packaging/README speaks of $word"
done

# Under umask 002 the directories must still not be group-writable.
(umask 002 && install "$work/prefix002")
bad=$(find "$work/prefix002" -mindepth 1 -type d ! -perm 0755)
[ -z "$bad" ] || fail "directories not 0755 under umask 002:"$'\n'"$bad"

# The uninstall target removes every file of the last install and its documentation
# directory, and leaves a file of another program beside them alone.
touch "$work/prefix002/bin/other"
"$cmake" --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 || {
    cat "$work/uninstall.log" >&2
    fail "the uninstall target failed"
}
left=$(cd "$work/prefix002" && find . -mindepth 1 ! -type d -printf '%P\n')
[ "$left" = bin/other ] || fail "left after uninstall:"$'\n'"$left"
[ ! -e "$work/prefix002/share/doc/shopprice" ] || fail "uninstall left share/doc/shopprice"
echo "install: files, modes and uninstall as expected"
