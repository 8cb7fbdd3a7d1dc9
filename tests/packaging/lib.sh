# Shared by the packaging tests: failing with a reason, and a tool the test needs.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Makes sure command $1 (from Debian package $2) is there. A test installs nothing: without it
# the test is skipped (status 77) naming the package, and fails in CI, whose .ci/run installs
# what the tests need.
needtool() {
    command -v "$1" >/dev/null && return 0
    [ "${CI:-}" = true ] && fail "$1 is missing (Debian package $2, which .ci/run installs)"
    echo "SKIP: $1 is not installed (Debian package $2: apt-get install $2)"
    exit 77
}
