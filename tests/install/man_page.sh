#!/bin/sh
# Every option that --help lists has its entry in the man page, and the man page names no
# option that --help does not.
# Usage: man_page.sh BINDLEWICK MAN_PAGE
set -eu
app=$1
page=$2
help=$("$app" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort -u)
# The man page's entries: the first word of each line after .TP, with roff's \- as -.
entries=$(sed 's/\\-/-/g' "$page" | awk 'tp { print $2; tp = 0 } /^\.TP/ { tp = 1 }' |
          grep '^--' | sort -u)
[ -n "$help" ] || { echo "--help lists no options"; exit 1; }
status=0
for option in $help; do
    echo "$entries" | grep -qx -- "$option" || { echo "$option is not in $page"; status=1; }
done
for option in $entries; do
    echo "$help" | grep -qx -- "$option" || { echo "$page has $option, which --help lacks"; status=1; }
done
[ $status -eq 0 ] && echo "$(echo "$help" | wc -l) options of --help in $page"
exit $status
