#!/usr/bin/env bash
# package_test.sh CHECK BINARY BUILD_DIR SHARE_DIR WORK_DIR
#   documented     every command and option that --help lists is in the manual page and in
#                  each completion script
#   installTree    cmake --install into a temporary prefix puts every file in place (the
#                  binary, manual page compressed as Debian asks, completions, desktop entry,
#                  icon and copyright file), and the installed binary, manual page and bash
#                  completion work
#   debianPackage  cpack -G DEB makes a package holding exactly the same files, the manual page
#                  compressed and the copyright file where Debian's policy puts them, with
#                  its dependencies
#   windowPackage  the window is a package of its own (quorvex-gtk: the binary, its desktop
#                  entry, icon, metainfo and copyright file) depending on GTK 4 and
#                  libadwaita, which the command line's package does not
set -euo pipefail
check=$1 binary=$2 build=$3 share=$4 work=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The files an install puts under the prefix, relative to it. The zsh completion goes where
# Debian's zsh looks for it: vendor-completions under /usr, site-functions elsewhere.
installedFiles() {
    local zsh=$1
    printf '%s\n' bin/quorvex share/man/man1/quorvex.1.gz \
        share/bash-completion/completions/quorvex "share/zsh/$zsh/_quorvex" \
        share/fish/vendor_completions.d/quorvex.fish share/applications/quorvex.desktop \
        share/icons/hicolor/scalable/apps/quorvex.svg share/doc/quorvex/copyright
}

documented() {
    local commands options command
    commands=$("$binary" --help | awk '/^Commands:/ {on = 1; next} on && NF == 0 {exit}
                                      on {print $1}')
    [[ -n $commands ]] || fail "no commands in --help"
    options=$("$binary" --help | grep -oE -- '--[a-zA-Z-]+')
    for command in $commands; do
        options+=$'\n'$("$binary" "$command" --help | grep -oE -- '--[a-zA-Z-]+')
        grep -q -- "^\.Cm $command\|Cm $command" "$share/quorvex.1" || fail "man page lacks $command"
        for file in "$share"/completions/*; do
            grep -qw -- "$command" "$file" || fail "$(basename "$file") lacks $command"
        done
    done
    for option in $(sort -u <<<"$options"); do
        [[ $option == --help ]] && continue
        grep -q -- "Fl -${option#--}" "$share/quorvex.1" || fail "man page lacks $option"
        grep -q -- "$option" "$share/completions/quorvex.bash" || fail "bash lacks $option"
        grep -q -- "$option" "$share/completions/_quorvex" || fail "zsh lacks $option"
        grep -q -- "-l ${option#--}" "$share/completions/quorvex.fish" || fail "fish lacks $option"
    done
}

installTree() {
    local prefix=$work/prefix file
    rm -rf "$work"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    while read -r file; do
        [[ -f $prefix/$file ]] || fail "not installed: $file"
    done < <(installedFiles site-functions)
    [[ -x $prefix/bin/quorvex ]] || fail "installed binary is not executable"
    [[ $("$prefix/bin/quorvex" check --plain '2^61-1') == "2305843009213693951: prime" ]] ||
        fail "installed binary gives a wrong answer"
    [[ $(MANPATH=$prefix/share/man man -w quorvex) == "$prefix/share/man/man1/quorvex.1.gz" ]] ||
        fail "man does not find the installed page"
    # Compressed as Debian asks: the gzip header holds no name (flags 00), no time stamp and
    # the mark of the best compression (02), and the page comes back unchanged.
    [[ $(od -A n -t x1 -N 9 "$prefix/share/man/man1/quorvex.1.gz" | tr -d ' ') == 1f8b08000000000002 ]] ||
        fail "the manual page is not compressed with gzip -9n"
    cmp -s <(gzip -dc "$prefix/share/man/man1/quorvex.1.gz") "$share/quorvex.1" ||
        fail "the installed manual page differs from cli/share/quorvex.1"
    # The installed bash completion completes a command.
    local completed
    completed=$(bash -c "source '$prefix/share/bash-completion/completions/quorvex'
        COMP_WORDS=(quorvex fac); COMP_CWORD=1; _quorvex; echo \"\${COMPREPLY[*]}\"")
    [[ $completed == factorize ]] || fail "bash completion gave '$completed'"
}

debianPackage() {
    local package listing expected
    rm -rf "$work"
    mkdir -p "$work"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
    package=$(find "$work" -maxdepth 1 -name 'quorvex_*.deb')
    [[ -n $package ]] || fail "no quorvex_*.deb made"
    # Exactly these files, folders aside: nothing missing, nothing left uncompressed.
    listing=$(dpkg-deb -c "$package" | awk '$6 !~ /\/$/ {print $6}' | sort)
    expected=$(installedFiles vendor-completions | sed 's|^|./usr/|' | sort)
    [[ $listing == "$expected" ]] ||
        fail "package files differ: $(diff <(echo "$expected") <(echo "$listing") | tr '\n' ' ')"
    # Read whole: a reader that stops early would end tar with SIGPIPE, failing the pipeline.
    local copyright
    copyright=$(dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/quorvex/copyright)
    [[ ${copyright%%$'\n'*} == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/'* ]] ||
        fail "the copyright file is not in Debian's format"
    [[ $(dpkg-deb -f "$package" Package) == quorvex ]] || fail "wrong package name"
    dpkg-deb -f "$package" Depends | grep -q 'libc6' || fail "no dependencies found"
}

windowPackage() {
    local package cli
    rm -rf "$work"
    mkdir -p "$work"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
    package=$(find "$work" -maxdepth 1 -name 'quorvex-gtk_*.deb')
    cli=$(find "$work" -maxdepth 1 -name 'quorvex_*.deb')
    [[ -n $package && -n $cli ]] || fail "no quorvex-gtk_*.deb and quorvex_*.deb made"
    local listing expected
    listing=$(dpkg-deb -c "$package" | awk '$6 !~ /\/$/ {print $6}' | sort)
    expected=$(printf '%s\n' ./usr/bin/quorvex-gtk \
        ./usr/share/applications/example.quorvex.Quorvex.desktop \
        ./usr/share/icons/hicolor/scalable/apps/example.quorvex.Quorvex.svg \
        ./usr/share/metainfo/example.quorvex.Quorvex.metainfo.xml \
        ./usr/share/doc/quorvex-gtk/copyright | sort)
    [[ $listing == "$expected" ]] ||
        fail "window package files differ: $(diff <(echo "$expected") <(echo "$listing") | tr '\n' ' ')"
    dpkg-deb -f "$package" Depends | grep -q 'libgtk-4-1' || fail "the window does not depend on GTK 4"
    dpkg-deb -f "$package" Depends | grep -q 'libadwaita-1-0' ||
        fail "the window does not depend on libadwaita"
    ! dpkg-deb -f "$cli" Depends | grep -qE 'gtk|adwaita' ||
        fail "the command line's package depends on GTK"
}

"$check"
