#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the two Debian packages that `cpack -G DEB` made: the companion's
# holds the companion alone and depends on no Qt library, the window's holds
# the window and depends on the companion of its own version, and each has
# its own documents.
#
#   check-packages.sh valdorinka-cli_*.deb valdorinka_*.deb
set -euo pipefail

cli=${1:?usage: check-packages.sh CLI.deb WINDOW.deb}
window=${2:?usage: check-packages.sh CLI.deb WINDOW.deb}

fail() {
    printf 'check-packages: %s\n' "$@" >&2
    exit 1
}

files() {
    dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort
}

[ "$(dpkg-deb -f "$cli" Package)" = valdorinka-cli ] || fail "$cli is not valdorinka-cli"
[ "$(dpkg-deb -f "$window" Package)" = valdorinka ] || fail "$window is not valdorinka"

expected_cli=$(LC_ALL=C sort <<'LIST'
usr/bin/valdorinka-cli
usr/share/bash-completion/completions/valdorinka-cli
usr/share/doc/valdorinka-cli/changelog.Debian.gz
usr/share/doc/valdorinka-cli/copyright
usr/share/lintian/overrides/valdorinka-cli
usr/share/man/hu/man1/valdorinka-cli.1.gz
usr/share/man/man1/valdorinka-cli.1.gz
LIST
)
[ "$(files "$cli")" = "$expected_cli" ] ||
    fail "the files of $cli are not the expected ones (< expected, > packed):" \
        "$(diff <(echo "$expected_cli") <(files "$cli") || true)"

cli_depends=$(dpkg-deb -f "$cli" Depends)
if grep -qi 'qt' <<<"$cli_depends"; then
    fail "valdorinka-cli depends on Qt: $cli_depends"
fi
for library in libc6 libstdc++6 libsodium23 libzip4 libexpat1; do
    grep -q "\\b$library\\b" <<<"$cli_depends" || fail "valdorinka-cli does not depend on $library: $cli_depends"
done

window_files=$(files "$window")
for file in usr/bin/valdorinka usr/share/man/man1/valdorinka.1.gz \
    usr/share/man/hu/man1/valdorinka.1.gz usr/share/doc/valdorinka/copyright \
    usr/share/doc/valdorinka/changelog.Debian.gz usr/share/lintian/overrides/valdorinka; do
    grep -qxF "$file" <<<"$window_files" || fail "$window lacks $file"
done
if grep -q 'valdorinka-cli' <<<"$window_files"; then
    fail "$window holds files of the companion:" "$(grep valdorinka-cli <<<"$window_files")"
fi
version=$(dpkg-deb -f "$cli" Version)
window_depends=$(dpkg-deb -f "$window" Depends)
grep -qF "valdorinka-cli (= $version)" <<<"$window_depends" ||
    fail "valdorinka does not depend on valdorinka-cli (= $version): $window_depends"
[ "$(dpkg-deb -f "$window" Version)" = "$version" ] || fail "the packages' versions differ"
echo "check-packages: valdorinka-cli $version without Qt, valdorinka depending on it"
