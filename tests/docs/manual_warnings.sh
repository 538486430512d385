#!/usr/bin/env bash
# The manual page formats with every groff warning turned on and none reported, through tbl as
# its first line asks, and man renders it. Exit status 77 (a skip) when groff is not installed.
#
# usage: manual_warnings.sh PAGE
set -euo pipefail
page=${1:?usage: manual_warnings.sh PAGE}

if ! command -v groff >/dev/null; then
    echo "SKIP: groff not found; the manual page was not formatted"
    exit 77
fi
warnings=$(groff -ww -z -t -man "$page" 2>&1) || { echo "FAIL: groff failed on $page"; exit 1; }
if [ -n "$warnings" ]; then
    echo "FAIL: groff warns on $page:"
    echo "$warnings"
    exit 1
fi
if command -v man >/dev/null; then
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null) || { echo "FAIL: man -l $page"; exit 1; }
    grep -q '^NAME' <<<"$text" || { echo "FAIL: man shows no NAME section for $page"; exit 1; }
fi
echo "ok: $page formats without warnings"
