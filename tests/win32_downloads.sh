#!/usr/bin/env bash
# The Windows downloads of the build BUILD, signed as a real certificate
# would sign them but with one made for this run only: scripts/package-windows
# makes the ZIP and the MSI, the signatures' structure is checked against the
# certificate and the ZIP's contents are checked.
#   win32_downloads.sh BUILD
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
build=$1
signer=$(mktemp -d)
trap 'rm -rf "$signer"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Quilora throwaway test signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$signer/key.pem" -out "$signer/cert.pem" 2>/dev/null
QUILORA_WINDOWS_BUILD=$build "$QUILORA_ROOT/scripts/package-windows" \
  --cert "$signer/cert.pem" --key "$signer/key.pem"
name=$(sed -n -E 's/^set\(CPACK_PACKAGE_FILE_NAME "(.*)"\)$/\1/p' "$build/CPackConfig.cmake")
for file in "$build/stage/quilora.exe" "$build/$name.msi"; do
  osslsigncode verify -CAfile "$signer/cert.pem" -in "$file" >"$signer/verify.txt" 2>&1 || {
    cat "$signer/verify.txt" >&2
    exit 1
  }
  echo "signature of ${file##*/}: $(grep -E '^(Signature verification|Number of verified)' "$signer/verify.txt" | tr '\n' ' ')"
done
/usr/bin/python3 - "$build/$name.zip" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = sorted(n.split("/", 1)[1] for n in archive.namelist())
assert names == ["LICENSE.txt", "README.txt", "quilora.exe"], names
for info in archive.infolist():
    if info.filename.endswith(".txt"):
        text = archive.read(info)
        # Windows text: every line ends in CRLF.
        assert text.count(b"\n") > 0 and text.count(b"\r\n") == text.count(b"\n"), info.filename
print("download:", sys.argv[1].rsplit("/", 1)[1], "holds", ", ".join(names) + "; the texts end lines in CRLF")
PY
