#!/usr/bin/env bash
# The bash completion of quelbrix: its options, folders after --dir (and --dir=), nothing after
# --help or --version, and no second --dir. Usage: quelbrix_completion_test.sh <completion file>
set -uo pipefail
source "$(dirname "$0")/completion_support.sh" "$1" _quelbrix
cd "$dir" && mkdir stock store && touch stock.csv QUELBX.DAT
expect "--dir --help --version " quelbrix ""
expect "--dir --help --version " quelbrix --
expect "--version " quelbrix --v
expect "stock store " quelbrix --dir ""
expect "stock " quelbrix --dir stoc
expect "stock store " quelbrix --dir = st
expect "--dir=stock --dir=store " quelbrix --dir=st
expect "--help --version " quelbrix --dir stock ""
expect "--help --version " quelbrix --dir=stock --
expect "" quelbrix --help ""
expect "" quelbrix --version --
expect "" quelbrix -h ""
exit $failed
