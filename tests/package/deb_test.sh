#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks its metadata and contents, unpacks it into
# a scratch root and runs the packaged binary through its first dialogue in a pseudo-terminal.
# Exit status 77 (a skip) only when the packaging tools are missing.
#
# usage: deb_test.sh BUILD_DIR VERSION [CPACK] [BUILT_BINARY]
set -euo pipefail

build=${1:?usage: deb_test.sh BUILD_DIR VERSION [CPACK] [BUILT_BINARY]}
version=${2:?usage: deb_test.sh BUILD_DIR VERSION [CPACK] [BUILT_BINARY]}
cpack=${3:-cpack}
binary=${4:-$build/recpad}
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v "$cpack" >/dev/null; then
    echo "SKIP: cpack not found ($cpack); the Debian package cannot be built here"
    exit 77
fi
if ! command -v dpkg-deb >/dev/null; then
    echo "SKIP: dpkg-deb not found; the Debian package cannot be built here"
    exit 77
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$binary" ] || { echo "FAIL: $binary is not built; build the recpad target first"; exit 1; }
[ -f "$build/CPackConfig.cmake" ] || { echo "FAIL: $build has no CPack configuration"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$build" && "$cpack" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB failed"
    exit 1
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
    cat "$work/cpack.log"
    echo "FAIL: expected one .deb, found ${#debs[@]}"
    exit 1
fi
deb=${debs[0]}
[ "$(basename "$deb")" = "recpad_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file is named $(basename "$deb")"

# Metadata.
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
    local value
    value=$(field "$1")
    [ "$value" = "$2" ] || fail "$1 is '$value', expected '$2'"
}
expect_field Package recpad
expect_field Version "$version"
expect_field Section editors
expect_field Priority optional
expect_field Architecture "$(dpkg --print-architecture)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
depends=$(field Depends)
for lib in libc6 libstdc++6; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] ||
        fail "Depends '$depends' does not name $lib"
done
description=$(field Description)
[ "$(head -n1 <<<"$description")" != "" ] || fail "the description has no summary line"
[ "$(wc -l <<<"$description")" -ge 2 ] || fail "the description has no long text"

# Contents: exactly the binary, the manual page and the copyright file.
expected=$'./usr/bin/recpad\n./usr/share/doc/recpad/copyright\n./usr/share/man/man1/recpad.1.gz'
actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
[ "$actual" = "$expected" ] || fail "package holds:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

root="$work/root"
dpkg -x "$deb" "$root"
[ -x "$root/usr/bin/recpad" ] || fail "usr/bin/recpad is not executable"
page="$root/usr/share/man/man1/recpad.1.gz"
if [ -f "$page" ]; then
    gzip -t "$page" || fail "the manual page is not valid gzip"
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") ||
            fail "man could not format the packaged page"
        [ -z "$warnings" ] || fail "man warns on the packaged page: $warnings"
        grep -q '^NAME' "$work/page.txt" && grep -q 'recpad' "$work/page.txt" ||
            fail "the packaged page has no NAME section naming recpad"
    else
        echo "note: man is not installed; the page was only checked as gzip"
    fi
fi

# The packaged binary starts, shows its first prompt and ends cleanly on a break.
mkdir "$work/run"
python3 "$here/first_dialogue.py" "$root/usr/bin/recpad" "$work/run" ||
    fail "the packaged binary did not run through the first dialogue"
leftovers=$(ls -A "$work/run")
[ -z "$leftovers" ] || fail "the first dialogue left files behind: $leftovers"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "ok: $(basename "$deb") builds, holds the right files and its binary starts"
