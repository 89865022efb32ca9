#!/usr/bin/env bash
# The bash completion of quelbrix-tool: commands, each command's options, folders after --dir
# and CSV files after import and count. Usage: completion_test.sh <completion file>
set -uo pipefail
source "$(dirname "$0")/completion_support.sh" "$1" _quelbrix_tool
cd "$dir" && mkdir stock && touch items.csv OLD.CSV notes.txt
expect "check count export help import journal list reorder report " quelbrix-tool ""
expect "export " quelbrix-tool ex
expect "--dir --help --quiet --repair --version " quelbrix-tool check --
expect "--dir --help --json --movements --quiet --version " quelbrix-tool export --json --
expect "--dir --help --quiet --version " quelbrix-tool list --
expect "--dir --from --help --item --quiet --to --version " quelbrix-tool journal --
expect "--dir --help --quiet --version " quelbrix-tool --
expect "stock " quelbrix-tool --dir ""
expect "check " quelbrix-tool --dir stock ch
expect "OLD.CSV items.csv stock " quelbrix-tool import ""
expect "OLD.CSV items.csv stock " quelbrix-tool count ""
expect "--dir --help --quiet --version " quelbrix-tool count --
expect "" quelbrix-tool list ""
expect "--dir --help --json --quiet --version " quelbrix-tool reorder --
expect "consumption movements stock " quelbrix-tool report ""
expect "movements " quelbrix-tool report mo
expect "" quelbrix-tool report stock ""
expect "" quelbrix-tool report movements --from ""
expect "--by-where-kept --dir --from --help --json --quiet --to --version " quelbrix-tool report stock --
exit $failed
