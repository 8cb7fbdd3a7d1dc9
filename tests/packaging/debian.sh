#!/usr/bin/env bash
# debian/ agrees with the build: the changelog's latest entry is the project's version, and
# debian/control's Maintainer, and the signer of that entry, are SHOPPRICE_MAINTAINER.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
src=$1 version=$2 maintainer=$3

top=$(head -n 1 "$src/debian/changelog")
[[ $top =~ ^shopprice\ \(([^\)]*)\)\  ]] || fail "debian/changelog opens with: $top"
[ "${BASH_REMATCH[1]}" = "$version" ] ||
    fail "debian/changelog's latest entry is ${BASH_REMATCH[1]}, the project is $version (add an entry)"

control=$(sed -n 's/^Maintainer: //p' "$src/debian/control")
[ "$control" = "$maintainer" ] ||
    fail "debian/control's Maintainer is '$control', SHOPPRICE_MAINTAINER '$maintainer': set both alike"
signer=$(sed -n '/^ -- /{s/^ -- \(.*>\)  .*/\1/p;q}' "$src/debian/changelog")
[ "$signer" = "$maintainer" ] ||
    fail "debian/changelog's latest entry is signed by '$signer', not '$maintainer'"
echo "debian/: version $version, maintainer $maintainer"
