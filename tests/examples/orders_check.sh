#!/usr/bin/env bash
# The example data examples/orders.dat is what examples/write_orders.cob writes: compiles the
# program with GnuCOBOL, runs it in a scratch directory and compares the bytes, then reads the
# file through its copybook with recpad, every value valid. Exit status 77 (a skip) without cobc.
#   orders_check.sh SOURCE_DIR RECPAD
set -euo pipefail
source_dir=$1
recpad=$2
command -v cobc >/dev/null || { echo "skip: cobc (GnuCOBOL) is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$source_dir/examples/orders.cpy" "$source_dir/examples/write_orders.cob" "$scratch"
(cd "$scratch" && cobc -x write_orders.cob && ./write_orders)
if ! cmp "$scratch/orders.dat" "$source_dir/examples/orders.dat"; then
    echo "FAIL: examples/orders.dat is not what examples/write_orders.cob writes"
    exit 1
fi
rows=$("$recpad" --csv -l "$source_dir/examples/orders.cpy" "$source_dir/examples/orders.dat" 61 | wc -l)
if [ "$rows" -ne 13 ]; then
    echo "FAIL: recpad --csv gave $rows lines for the 12 orders and the header"
    exit 1
fi
echo "ok: examples/orders.dat is what write_orders.cob writes, and recpad reads its 12 orders"
