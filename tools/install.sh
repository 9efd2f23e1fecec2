#!/usr/bin/env bash
# Installs what building the game's Debian package needs, builds the game alone (the play
# preset, into build/play), packs it with CPack (the deb package preset) and installs that
# package with apt-get, which brings the libraries and the font that it depends on.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

ensure_packages "${PLAY_PACKAGES[@]}" "${DEB_PACKAGES[@]}"
build_preset play
(cd "$QUORVANE_ROOT" && cpack --preset deb)
packages=("$QUORVANE_ROOT"/build/play/quorvane_*_"$(dpkg --print-architecture)".deb)
log "installing ${packages[-1]}"
apt_get install -y "${packages[-1]}"
log "installed: start the game with /usr/games/quorvane, or from the desktop's menu (Games)"
