#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns valdorinka-cli's help text (on standard input) into its manual page
# (on standard output), so that the page says exactly what `--help` says.
#
#   help-to-man.sh VERSION DATE < help > valdorinka-cli.1
#
# The help's first line, "valdorinka-cli: what it is", becomes the NAME
# section. Every other line that starts at column 0 and ends in ":" is a
# heading of a section; the lines under it are shown as the help shows them,
# without filling, their two-space indent replaced by the page's own.
set -euo pipefail

version=${1:?usage: help-to-man.sh VERSION DATE}
date=${2:?usage: help-to-man.sh VERSION DATE}

# Groff escapes for text: the backslash, a "-" that must stay a minus sign
# (options are copied from the page), and a control character (. or ') at the
# start of a line.
escape() {
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
}

IFS= read -r first || { echo "help-to-man.sh: the help text is empty" >&2; exit 1; }
name=${first%%: *}
summary=${first#*: }
if [ "$name" = "$first" ] || [ -z "$summary" ]; then
    echo "help-to-man.sh: the first line is not \"NAME: summary\": $first" >&2
    exit 1
fi

printf '%s\n' "'\\\" -*- coding: UTF-8 -*-"
printf '.\\" Made from the output of "%s --help" by help-to-man.sh.\n' "$name"
printf '.TH %s 1 "%s" "Valdorinka %s" "Valdorinka"\n' "$(escape <<<"${name^^}")" "$date" "$version"
printf '.nr IN 2n\n'
# The double acute letters of Hungarian, where a device (man under the C
# locale prints ASCII) has no glyph for them: as the ones with diaeresis.
printf '.fchar \\[u%s_030B] \\[:%s]\n' 004F O 006F o 0055 U 0075 u
printf '.SH NÉV\n%s \\- %s\n' "$(escape <<<"$name")" "$(escape <<<"$summary")"

in_section=0
while IFS= read -r line; do
    if [[ $line =~ ^[^[:space:]].*:$ ]]; then
        ((in_section == 0)) || printf '.fi\n'
        printf '.SH "%s"\n.nf\n' "$(escape <<<"${line%:}")"
        in_section=1
    elif ((in_section == 0)); then
        [ -z "$line" ] && continue
        echo "help-to-man.sh: text before the first heading: $line" >&2
        exit 1
    elif [ -z "$line" ]; then
        # A blank line ends a section; a blank line at the end of the page
        # would only add space.
        :
    else
        escape <<<"${line#  }"
    fi
done
((in_section == 0)) || printf '.fi\n'
