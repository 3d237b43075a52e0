#!/usr/bin/env bash
# What quilora.exe needs and how it is built, from its PE headers:
#   win32_exe.sh OBJDUMP path/to/quilora.exe
set -euo pipefail
objdump=$1 exe=$2

# Statically linked: no C++ runtime, libgcc or winpthread DLL beside it.
imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ {print $3}')
[ -n "$imports" ] || { echo "no imports read from $exe" >&2 && exit 1; }
echo "quilora.exe imports:" $imports
for dll in $imports; do
  case ${dll,,} in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | ole32.dll | msvcrt.dll) ;;
    *) echo "quilora.exe imports $dll, which is not a system DLL" >&2 && exit 1 ;;
  esac
done

# Hardened as Windows expects: address space layout randomisation with a
# 64-bit range, and data that cannot be executed.
characteristics=$("$objdump" -p "$exe" | awk '/^DllCharacteristics/ {print $2}')
[ -n "$characteristics" ] || { echo "no DllCharacteristics read from $exe" >&2 && exit 1; }
for flag in HIGH_ENTROPY_VA:0x20 DYNAMIC_BASE:0x40 NX_COMPAT:0x100; do
  if (((16#$characteristics & ${flag#*:}) == 0)); then
    echo "quilora.exe is not built with ${flag%:*} (DllCharacteristics $characteristics)" >&2
    exit 1
  fi
done
echo "quilora.exe DllCharacteristics $characteristics: HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT"
