#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One check of the installed tree, named by $1 (see CMakeLists.txt beside this
# script, which passes the folders in the environment). "tree" installs into
# the staging folder with DESTDIR and prefix /usr, as the Debian package does;
# the other checks look at what it installed. Exits 0 when the check passes,
# 1 when it fails, 77 (skipped) when a tool that it needs is missing.
set -euo pipefail

step=${1:?usage: check-install.sh STEP}
build=$VALDORINKA_BUILD_DIR
source=$VALDORINKA_SOURCE_DIR
staging=$VALDORINKA_STAGING
id=$VALDORINKA_APP_ID
root=$staging/usr
desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml

fail() {
    echo "FAIL: $1" >&2
    shift
    (($# == 0)) || printf '%s\n' "$@" >&2
    exit 1
}
skip() {
    echo "SKIPPED: $*"
    exit 77
}
need() {
    command -v "$1" >/dev/null || skip "$1 is not installed (Debian package $2)"
}

# The expected files under the staging folder, sorted.
expected_files() {
    {
        echo "usr/bin/valdorinka"
        echo "usr/bin/valdorinka-cli"
        echo "usr/share/applications/$id.desktop"
        echo "usr/share/metainfo/$id.metainfo.xml"
        echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
        echo "usr/share/mime/packages/$id.xml"
        for page in valdorinka valdorinka-cli; do
            echo "usr/share/man/man1/$page.1.gz"
            echo "usr/share/man/hu/man1/$page.1.gz"
            echo "usr/share/doc/$page/copyright"
            echo "usr/share/doc/$page/changelog.Debian.gz"
            echo "usr/share/lintian/overrides/$page"
        done
        echo "usr/share/bash-completion/completions/valdorinka-cli"
        for size in $VALDORINKA_ICON_SIZES; do
            echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
        done
    } | LC_ALL=C sort
}

# Width and height of a PNG file from its header, "W H"; empty when the file
# is not a PNG.
png_size() {
    local bytes
    read -r -a bytes <<<"$(od -An -tu1 -N24 -v "$1" | tr '\n' ' ')"
    ((${#bytes[@]} == 24)) || return 0
    [ "${bytes[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || return 0
    [ "${bytes[*]:12:4}" = "73 72 68 82" ] || return 0  # IHDR
    echo "$(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]))" \
        "$(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]))"
}

# The value of a key of the desktop entry.
desktop_value() {
    sed -n "s/^$1=//p" "$desktop"
}

case $step in
tree)
    rm -rf "$staging"
    mkdir -p "$staging"
    config=()
    if [ -n "${VALDORINKA_CONFIG:-}" ]; then
        config=(--config "$VALDORINKA_CONFIG")
    fi
    if ! log=$(DESTDIR=$staging "$CMAKE_COMMAND" --install "$build" --prefix /usr "${config[@]}" 2>&1); then
        fail "cmake --install failed:" "$log"
    fi
    actual=$(cd "$staging" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    if [ "$actual" != "$(expected_files)" ]; then
        fail "the installed files are not the expected ones (< expected, > installed):" \
            "$(diff <(expected_files) <(echo "$actual") || true)"
    fi
    for program in valdorinka valdorinka-cli; do
        [ -x "$root/bin/$program" ] || fail "$root/bin/$program is not executable"
    done
    for size in $VALDORINKA_ICON_SIZES; do
        png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
        got=$(png_size "$png")
        [ "$got" = "$size $size" ] || fail "$png: ${got:-not a PNG}, expected $size x $size"
    done
    grep -q '<svg ' "$root/share/icons/hicolor/scalable/apps/$id.svg" ||
        fail "the scalable icon is not an SVG document"
    echo "installed $(echo "$actual" | wc -l) files under $staging"
    ;;

desktop-entry)
    need desktop-file-validate desktop-file-utils
    if ! output=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$output" ]; then
        fail "desktop-file-validate $desktop:" "$output"
    fi
    # The entry starts a program that was installed and shows an icon that was.
    exec_line=$(desktop_value Exec)
    [ -x "$root/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
    icon=$(desktop_value Icon)
    for file in "$root/share/icons/hicolor/scalable/apps/$icon.svg" \
        "$root/share/icons/hicolor/48x48/apps/$icon.png"; do
        [ -f "$file" ] || fail "Icon=$icon: no $file"
    done
    echo "desktop-file-validate: no messages; Exec=$exec_line, Icon=$icon"
    ;;

metainfo)
    need appstreamcli appstream
    if ! output=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1); then
        fail "appstreamcli validate --no-net $metainfo:" "$output"
    fi
    # The validator fails on errors and warnings; an info (a missing content
    # rating is one) fails this check too. Pedantic hints don't.
    if grep -q '^I:' <<<"$output"; then
        fail "appstreamcli validate has remarks:" "$output"
    fi
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
    [ -f "$root/share/applications/$launchable" ] ||
        fail "the launchable $launchable is not an installed desktop entry"
    while read -r binary; do
        [ -x "$root/bin/$binary" ] || fail "the metainfo provides $binary, which is not installed"
    done < <(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
    echo "$output" | tail -n 1
    ;;

program-starts)
    need timeout coreutils
    work=$(mktemp -d "$staging/run.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -m 700 "$work/runtime"
    status=0
    (cd "$work" && env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
        timeout -s TERM 2 "$root/bin/valdorinka" >"$work/out" 2>&1) || status=$?
    # 124: still running after 2 seconds, when the timeout ended it.
    case $status in
    124) echo "the installed valdorinka ran until the timeout ended it after 2 s" ;;
    0) fail "the installed valdorinka ended by itself at once (exit 0):" "$(cat "$work/out")" ;;
    *)
        if ((status > 128)); then
            fail "the installed valdorinka died of signal $((status - 128)):" "$(cat "$work/out")"
        fi
        fail "the installed valdorinka ended with exit code $status:" "$(cat "$work/out")"
        ;;
    esac
    ;;

cli-help)
    status=0
    help=$(env -u LD_LIBRARY_PATH "$root/bin/valdorinka-cli" --help) || status=$?
    ((status == 0)) || fail "valdorinka-cli --help exited with $status"
    first=$(head -n 1 <<<"$help")
    [ "$first" = "valdorinka-cli: a Valdorinka nyilvántartás parancssori társprogramja" ] ||
        fail "the first line of the help is: $first"
    [ "$help" = "$("$VALDORINKA_CLI_BUILT" --help)" ] ||
        fail "the installed valdorinka-cli's help differs from the built one's"
    echo "$first"
    ;;

no-build-paths)
    need readelf binutils
    need ldd libc-bin
    for program in valdorinka valdorinka-cli; do
        file=$root/bin/$program
        paths=$(readelf -d "$file" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
        case ":$paths:" in
        *"$build"* | *"$source"*) fail "$program carries a search path into the build tree: $paths" ;;
        esac
        libraries=$(env -u LD_LIBRARY_PATH ldd "$file")
        if grep -q 'not found' <<<"$libraries"; then
            fail "$program: a library is not found:" "$libraries"
        fi
        if grep -qF -e "$build" -e "$source" <<<"$libraries"; then
            fail "$program loads a library from the build tree:" "$libraries"
        fi
        echo "$program: RPATH/RUNPATH ${paths:-none}; $(grep -c '=>' <<<"$libraries") libraries, none from the build tree"
    done
    ;;

mime-type)
    # The types of both forms as a file manager sees them: the shared-mime-info
    # database and the desktop entries' cache are made from copies of the
    # installed files, then GIO (through xdg-mime) names the type of a file
    # and the program that opens it.
    need update-mime-database shared-mime-info
    need update-desktop-database desktop-file-utils
    need xdg-mime xdg-utils
    need gio libglib2.0-bin
    type=$VALDORINKA_MIME_TYPE
    register_type=$VALDORINKA_REGISTER_MIME_TYPE
    work=$(mktemp -d "$staging/mime.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/share" "$work/home" "$work/files"
    cp -r "$root/share/mime" "$root/share/applications" "$work/share/"
    # Nothing of the user's own settings; xdg-mime asks GIO as under GNOME
    # (elsewhere it asks file(1), which doesn't read the database); GIO lists
    # only entries whose program is on the PATH; its messages in English.
    run() {
        env HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
            XDG_DATA_DIRS="$work/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME \
            PATH="$root/bin:$PATH" LC_ALL=C.UTF-8 "$@"
    }
    run update-mime-database "$work/share/mime" || fail "update-mime-database refused the types"
    run update-desktop-database "$work/share/applications" || fail "update-desktop-database failed"
    cp "$source/tests/data/protected.dat" "$work/files/holdings.dat"
    cp "$source/tests/data/register.vny" "$work/files/holdings.vny"
    # The bytes at the start are enough without the name...
    cp "$source/tests/data/protected.dat" "$work/files/holdings"
    cp "$source/tests/data/register.vny" "$work/files/register"
    # ...and a file without them and without the name is something else.
    printf 'Kötvények 2026\n' >"$work/files/notes"
    for case in "holdings.dat $type" "holdings $type" "holdings.vny $register_type" \
        "register $register_type" "notes text/plain"; do
        read -r name expected <<<"$case"
        got=$(run xdg-mime query filetype "$work/files/$name")
        [ "$got" = "$expected" ] || fail "xdg-mime query filetype $name: ${got:-nothing}, expected $expected"
        echo "$name: $got"
    done
    for case in "$type holdings.dat Valdorinka nyilvántartás" \
        "$register_type holdings.vny Valdorinka nyilvántartás (bővített)"; do
        read -r one file expected_comment <<<"$case"
        # The name of the type, as the database that was made holds it.
        comment=$(sed -n 's:^ *<comment>\(.*\)</comment>$:\1:p' "$work/share/mime/${one}.xml")
        [ "$comment" = "$expected_comment" ] || fail "the name of $one is: $comment"
        icons=$(run gio info -a standard::icon "$work/files/$file")
        grep -q "standard::icon: $id," <<<"$icons" || fail "the icon of $one is not $id:" "$icons"
        if ! handlers=$(run gio mime "$one" 2>&1) ||
            ! grep -qE "^Default application for .+$one.+: $id\.desktop\$" <<<"$handlers"; then
            fail "gio mime $one does not name $id.desktop as its default:" "$handlers"
        fi
        echo "$(head -n 1 <<<"$handlers"); description \"$comment\", icon $id"
    done
    ;;

man-pages)
    # The four pages (English in man1, Hungarian in hu/man1) render without a
    # warning of man's formatter (the check that lintian makes) under C,
    # C.UTF-8 and hu_HU.UTF-8, have a NAME line for whatis, and
    # valdorinka-cli's Hungarian page says what its help says, line for line.
    need man man-db
    need lexgrog man-db
    locales=(C C.UTF-8)
    if locale -a 2>/dev/null | grep -qix 'hu_HU.utf-\?8'; then
        locales+=(hu_HU.UTF-8)
    else
        echo "hu_HU.UTF-8 is not installed (scripts/setup makes it): the pages are rendered under C and C.UTF-8"
    fi
    man=$root/share/man
    for file in "$man"/man1/valdorinka{,-cli}.1.gz "$man"/hu/man1/valdorinka{,-cli}.1.gz; do
        page=$(basename "$file" .1.gz)
        for locale in "${locales[@]}"; do
            warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
            [ -z "$warnings" ] || fail "LC_ALL=$locale man --warnings -l $file:" "$warnings"
        done
        whatis=$(lexgrog "$file") || fail "lexgrog finds no NAME line in $file:" "$whatis"
        case $whatis in
        *": \"$page - "?*) echo "$whatis" ;;
        *) fail "the NAME line of $file is not \"$page - ...\": $whatis" ;;
        esac
    done
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man/hu/man1/valdorinka-cli.1.gz" 2>&1 | sed 's/ *$//')
    help=$(env -u LD_LIBRARY_PATH "$root/bin/valdorinka-cli" --help)
    missing=$(tail -n +2 <<<"$help" | grep -v -e '^$' -e '^[^ ].*:$' | grep -vxF -f <(echo "$rendered") || true)
    [ -z "$missing" ] || fail "lines of valdorinka-cli --help missing from its manual page:" "$missing"
    echo "valdorinka-cli.1 (hu) holds all $(grep -c . <<<"$help") lines of the help text"
    # Every page names the version of the programs it describes.
    version=$(env -u LD_LIBRARY_PATH "$root/bin/valdorinka-cli" --version)
    version=${version#valdorinka-cli }
    for file in "$man"/man1/valdorinka{,-cli}.1.gz "$man"/hu/man1/valdorinka{,-cli}.1.gz; do
        zcat "$file" | grep -q "^\.TH .* \"Valdorinka $version\"" ||
            fail "$file is not the page of version $version"
    done
    window_version=$(env -u LD_LIBRARY_PATH "$root/bin/valdorinka" --version)
    [ "$window_version" = "valdorinka $version" ] ||
        fail "valdorinka --version says \"$window_version\", valdorinka-cli --version $version"
    echo "the programs and their pages are of version $version"
    ;;

bash-completion)
    # The installed completion, run by bash as it completes a command line.
    need bash bash
    completion=$root/share/bash-completion/completions/valdorinka-cli
    complete_words() {
        bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _valdorinka_cli
            printf "%s\n" "${COMPREPLY[@]}"' bash "$completion" "$@"
    }
    got=$(complete_words valdorinka-cli sch)
    [ "$got" = schedule ] || fail "valdorinka-cli sch<TAB> gives: $got"
    got=$(complete_words valdorinka-cli taxyear x.dat --ye)
    [ "$got" = --year ] || fail "valdorinka-cli taxyear x.dat --ye<TAB> gives: $got"
    bash -c 'source "$1"; complete -p valdorinka-cli' bash "$completion" >/dev/null ||
        fail "$completion does not register a completion for valdorinka-cli"
    echo "the installed completion completes the commands and their options"
    ;;

hardening)
    # The installed programs are position-independent executables with a
    # read-only relocation table bound at start, and carry the stack
    # protector.
    [ "${VALDORINKA_HARDENING:-}" = ON ] || skip "this build is not hardened (cmake/Hardening.cmake)"
    need readelf binutils
    for program in valdorinka valdorinka-cli; do
        file=$root/bin/$program
        # Whole outputs first: grep -q ending a pipe early would fail it.
        header=$(readelf -h "$file")
        segments=$(readelf -lW "$file")
        dynamic=$(readelf -d "$file")
        symbols=$(readelf --dyn-syms -W "$file")
        grep -q 'Type: *DYN' <<<"$header" || fail "$program is not a position-independent executable"
        grep -q 'GNU_RELRO' <<<"$segments" || fail "$program has no read-only relocation table (relro)"
        grep -q 'FLAGS.*\bNOW\b' <<<"$dynamic" || fail "$program is not bound at start (bind-now)"
        grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
        echo "$program: PIE, relro, bind-now, stack protector"
    done
    ;;

settings-unwritable)
    # An installed program in a folder that its user can't write to keeps its
    # settings in the user's configuration folder, creating it, and writes
    # nothing into the program's folder; the companion reads the tax from
    # there. In a folder that its user can write to, the settings file lies
    # beside the program file.
    writer=$VALDORINKA_SETTINGS_WRITE
    bin=$root/bin
    mode=$(stat -c %a "$bin")
    writable=$(mktemp -d "$staging/writable.XXXXXX")
    home=$(mktemp -d "$staging/home.XXXXXX")
    trap 'chmod "$mode" "$bin"; rm -rf "$writable" "$home"' EXIT
    if (($(id -u) == 0)); then
        # Root writes anywhere: the write runs as the unprivileged user
        # nobody, for whom the root-owned staging folder is read-only.
        need setpriv util-linux
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        for program in "$writer" "$bin/valdorinka-cli"; do
            "${as_user[@]}" test -x "$program" ||
                skip "uid 65534 can't run $program (a folder on its way is closed to others)"
        done
        ! "${as_user[@]}" test -w "$bin" || fail "uid 65534 can write to $bin; nothing to check"
        chown 65534:65534 "$writable" "$home"
    else
        as_user=()
        chmod a-w "$bin"
    fi
    unprivileged=("${as_user[@]}")
    # The user's own environment: a home without a configuration folder yet.
    as_user=(env -u XDG_CONFIG_HOME -u LD_LIBRARY_PATH HOME="$home" "${as_user[@]}")
    before=$(ls -A "$bin")
    status=0
    written_to=$("${as_user[@]}" "$writer" "$bin/valdorinka" 15) || status=$?
    ((status == 0)) || fail "saving the settings of $bin/valdorinka: exit code $status:" "$written_to"
    config=$home/.config/valdorinka
    [ "$written_to" = "$config/valdorinka.ini" ] || fail "the settings were written to $written_to"
    [ "$(ls -A "$bin")" = "$before" ] || fail "saving the settings left files in $bin:" "$(ls -A "$bin")"
    written=$(tr -d '\r' <"$config/valdorinka.ini")
    expected=$'[Settings]\nBackGroundColor=-2147483643\nFontColor=-2147483640\nKamatado=15\nBackup=1'
    [ "$written" = "$expected" ] || fail "the settings file in $config reads:" "$written"
    for folder in "$home/.config" "$config"; do
        [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder was created with mode $(stat -c %a "$folder")"
    done
    echo "an installed program's settings: $written_to"

    # The companion's yield without --tax is the one with the tax saved there.
    printf 'Megnevezés;Névérték;Kamat;Hó;Indul\r\nKötvény;1000000;10;12;2026.01.15\r\n' >"$home/in.csv"
    chmod a+r "$home/in.csv"
    "${as_user[@]}" "$bin/valdorinka-cli" import "$home/in.csv" "$home/in.dat" ||
        fail "the installed valdorinka-cli could not import a register"
    read_tax=$("${as_user[@]}" "$bin/valdorinka-cli" export "$home/in.dat")
    [ "$read_tax" = "$("${as_user[@]}" "$bin/valdorinka-cli" export "$home/in.dat" --tax 15)" ] &&
        [ "$read_tax" != "$("${as_user[@]}" "$bin/valdorinka-cli" export "$home/in.dat" --tax 0)" ] ||
        fail "the installed valdorinka-cli did not read the tax 15 from $config:" "$read_tax"
    echo "valdorinka-cli reads the tax from there: $(tail -n 1 <<<"$read_tax")"
    [ "$(ls -A "$bin")" = "$before" ] || fail "the companion left files in $bin:" "$(ls -A "$bin")"

    # Where the environment names no configuration folder (no absolute
    # XDG_CONFIG_HOME or HOME), there is no settings file: saving is refused
    # with a message and nothing is written, and the companion takes the
    # defaults (the tax 0) without a word.
    no_folder=(env -u XDG_CONFIG_HOME -u LD_LIBRARY_PATH HOME=relative "${unprivileged[@]}")
    status=0
    refused=$("${no_folder[@]}" "$writer" "$bin/valdorinka" 15) || status=$?
    expected='A beállítások nem menthetők: nincs beállításfájl, mert a környezet nem nevez meg beállításmappát.'
    ((status == 1)) && [ "$refused" = "$expected" ] ||
        fail "saving the settings without a configuration folder: exit code $status:" "$refused"
    [ "$(ls -A "$bin")" = "$before" ] || fail "the refused save left files in $bin:" "$(ls -A "$bin")"
    status=0
    untaxed=$("${no_folder[@]}" "$bin/valdorinka-cli" export "$home/in.dat" 2>"$home/err") || status=$?
    ((status == 0)) && [ "$untaxed" = "$("${as_user[@]}" "$bin/valdorinka-cli" export "$home/in.dat" --tax 0)" ] &&
        [ ! -s "$home/err" ] ||
        fail "valdorinka-cli without a configuration folder (exit code $status):" "$untaxed" "$(cat "$home/err")"
    echo "without a configuration folder: $refused"

    written_to=$("${as_user[@]}" "$writer" "$writable/valdorinka") ||
        fail "writing the settings beside $writable/valdorinka failed"
    [ "$written_to" = "$writable/valdorinka.ini" ] ||
        fail "the settings of $writable/valdorinka were written to $written_to"
    written=$(tr -d '\r' <"$writable/valdorinka.ini")
    expected=$'[Settings]\nBackGroundColor=-2147483643\nFontColor=-2147483640\nKamatado=0\nBackup=1'
    [ "$written" = "$expected" ] || fail "the settings file written beside it reads:" "$written"
    echo "written where the folder allows it: $writable/valdorinka.ini"
    ;;

*)
    echo "unknown step: $step" >&2
    exit 2
    ;;
esac
