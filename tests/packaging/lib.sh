# Shared by the packaging tests: failing with a reason, and getting a missing Debian tool.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Makes sure command $1 (from Debian package $2) is there: installs it when running as root,
# fails in CI when it cannot be had, and elsewhere skips the test (status 77) saying why.
needtool() {
    command -v "$1" >/dev/null && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "installing $2 for $1"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null 2>&1 ||
            { apt-get update -qq >/dev/null 2>&1 &&
                DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null 2>&1; } || true
        command -v "$1" >/dev/null && return 0
    fi
    [ "${CI:-}" = true ] && fail "$1 is missing and could not be installed (apt-get install $2)"
    echo "SKIP: $1 is not installed; as root: apt-get install $2"
    exit 77
}
