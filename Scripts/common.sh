# Shared by ./kestrune and ./test, which set `root` to the top of the checkout.

install_missing_packages() {
    local package missing=() as_root=()
    while read -r package; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done < <(grep -Ev '^(#|$)' "$root/packages.txt")
    [ "${#missing[@]}" -gt 0 ] || return 0

    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
    else
        echo "Installing with sudo: ${missing[*]}"
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Brings the default targets up to date, and says nothing when they are.
build_what_is_stale() {
    # The commands of one pipeline start together, and must not build in one tree at the same time.
    mkdir -p "$root/build"
    local lock
    exec {lock}<"$root/build"
    flock "$lock"
    [ -f "$root/build/build.ninja" ] || cmake -S "$root" --preset default
    ninja -C "$root/build" | { grep --line-buffered -Ev '^ninja: (Entering|no work)|Re-checking globbed' || true; }
    exec {lock}<&-
}
