#!/usr/bin/env bash
# debian/ agrees with the build: the upstream part of the changelog's latest version (past an
# epoch, before what a binNMU, an NMU or a derivative adds: +b1, +nmu1, -1) is the project's
# version. Given a third argument, as this repository's CI gives SHOPPRICE_MAINTAINER, also
# debian/control's Maintainer and the signer of that entry are that name and address: a team
# upload, an NMU or a derivative rewrites those, so an ordinary build does not hold them.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
src=$1 version=$2 maintainer=${3:-}

top=$(head -n 1 "$src/debian/changelog")
[[ $top =~ ^shopprice\ \(([^\)]*)\)\  ]] || fail "debian/changelog opens with: $top"
full=${BASH_REMATCH[1]}
[[ ${full#*:} =~ ^[0-9]+(\.[0-9]+)* ]] || fail "debian/changelog's latest version $full has no upstream part"
[ "${BASH_REMATCH[0]}" = "$version" ] ||
    fail "debian/changelog's latest entry is $full, the project is $version (add an entry)"

if [ -n "$maintainer" ]; then
    control=$(sed -n 's/^Maintainer: //p' "$src/debian/control")
    [ "$control" = "$maintainer" ] ||
        fail "debian/control's Maintainer is '$control', SHOPPRICE_MAINTAINER '$maintainer': set both alike"
    signer=$(sed -n '/^ -- /{s/^ -- \(.*>\)  .*/\1/p;q}' "$src/debian/changelog")
    [ "$signer" = "$maintainer" ] ||
        fail "debian/changelog's latest entry is signed by '$signer', not '$maintainer'"
    echo "debian/: version $full, maintainer $maintainer"
else
    echo "debian/: version $full"
fi
