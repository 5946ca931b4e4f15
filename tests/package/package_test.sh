#!/usr/bin/env bash
# The Debian package builds from the build folder, names the packages it depends on, and its
# programs run from its unpacked files.
set -euo pipefail

build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FALHOU: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pacote" >/dev/null
deb=$(ls "$scratch"/pacote/esocial_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 qt6-qpa-plugins libxmlsec1-openssl libsoci-core libp11 libcurl4; do
  [[ $depends == *"$needed"* ]] || fail "Depends sem $needed: $depends"
done

dpkg-deb -x "$deb" "$scratch/raiz"
root="$scratch/raiz"
for file in usr/bin/esocial usr/bin/esocial-cli usr/bin/esocial-sim usr/bin/esocial-captura \
  usr/share/applications/esocial.desktop usr/share/icons/hicolor/scalable/apps/esocial.svg \
  usr/share/doc/esocial/README.md usr/share/doc/esocial/exemplos/esocial.ini; do
  [[ -s $root/$file ]] || fail "o pacote não tem $file"
done
grep -qx 'Exec=esocial' "$root/usr/share/applications/esocial.desktop" || fail "entrada sem Exec"

export ESOCIAL_CONFIG_DIR="$scratch/config"
mkdir -p "$ESOCIAL_CONFIG_DIR"
help=$("$root/usr/bin/esocial-cli" --help) || fail "esocial-cli --help saiu com erro"
[[ $help == *"configuracao"* ]] || fail "a ajuda não fala de configuracao: $help"
# The folders the example defaults to the program's are the installed program's.
"$root/usr/bin/esocial-cli" configuracao --exemplo | sed "s|$root/usr/bin/|/usr/bin/|g" \
  >"$scratch/exemplo.ini" || fail "configuracao --exemplo saiu com erro"
grep -q '^\[Certificado\]' "$scratch/exemplo.ini" || fail "exemplo sem [Certificado]"
cmp -s "$scratch/exemplo.ini" "$root/usr/share/doc/esocial/exemplos/esocial.ini" ||
  fail "o exemplo do pacote não é o que o programa escreve"
echo "pacote $(basename "$deb") verificado"
