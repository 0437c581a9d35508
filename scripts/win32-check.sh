#!/usr/bin/env bash
# Runs the Win32 images of the program cases under wine and compares them
# with the cases' expected files. This machine kind cannot run 32-bit code
# natively, so the check boots a small full-system VM (qemu-system-x86_64,
# TCG, Debian's cloud kernel) that shares the host's root through virtiofs
# and runs 32-bit wine inside it; every case runs in the one boot.
#
# The images are the ones the harness links: build/tests/programs/work/
# run.programs.<case>.pe/prog.exe (run the "run.programs.*.pe" tests, or
# the whole suite, first), for single-file, multi-file and DLL cases alike.
# An image older than its case's sources or options, the compiler, the
# driver or a run-time DLL is not run: it is reported STALE and fails.
# Each runs beside the run-time DLLs (and a DLL case's own DLL) with the
# case's <case>.stdin, <case>.env and <case>.args; its standard output (CR LF made LF),
# standard error and exit status are compared with <case>.stdout,
# <case>.stderr (absent: empty) and <case>.status (absent: 0), or with
# <case>.win32.stdout, .win32.stderr and .win32.status where Windows gives
# otherwise by right.
#
#   scripts/win32-check.sh [--sample | --all | CASE...]
#     --sample  the cases of tests/programs/win32_sample.txt (the default)
#     --all     every case whose image exists
# RZQ_BUILD names another build folder. The wine prefix is kept in
# <build>/win32-check/prefix, so later runs skip its creation.
#
# Exit status: 0 every case as expected; 1 some case differs; 2 the VM or
# wine could not be started (reported as such, no case is judged).
set -uo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=${RZQ_BUILD:-build}
case $build in /*) ;; *) build=$top/$build ;; esac
cases_dir=$top/tests/programs/cases
images=$build/tests/programs/work
dlls=$build/win32/bin
work=$build/win32-check
jobs=${RZQ_WIN32_JOBS:-8}

cannot_start() {
  echo "win32-check: could not start: $*" >&2
  exit 2
}

# 1. What the VM and wine need, through apt.
install_packages() {
  local missing=()
  [ -x /usr/bin/qemu-system-x86_64 ] || missing+=(qemu-system-x86)
  [ -e /bin/busybox ] || missing+=(busybox-static)
  ls /boot/vmlinuz-*-cloud-amd64 > /dev/null 2>&1 || missing+=(linux-image-cloud-amd64)
  [ -x /usr/lib/wine/wine ] || missing+=(wine wine32:i386)
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || cannot_start "not root; install ${missing[*]} first"
  echo "win32-check: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    > "$work/apt.log" 2>&1 || cannot_start "apt-get failed (log in $work/apt.log)"
}

mkdir -p "$work" || cannot_start "cannot make $work"
install_packages
kernel=$(ls /boot/vmlinuz-*-cloud-amd64 2>/dev/null | sort -V | tail -1)
[ -n "$kernel" ] || cannot_start "no cloud kernel in /boot"
version=${kernel#/boot/vmlinuz-}
modules=/lib/modules/$version/kernel
virtiofsd=$(ls /usr/libexec/virtiofsd /usr/lib/qemu/virtiofsd 2>/dev/null | head -1)
[ -n "$virtiofsd" ] || cannot_start "virtiofsd not found"
[ -f "$dlls/qbruni.dll" ] || cannot_start "the run-time DLLs are not built ($dlls)"

# 2. The cases and their files.
names=()
if [ $# -eq 0 ] || [ "$1" = --sample ]; then
  while read -r name; do
    case $name in ''|'#'*) continue ;; esac
    names+=("$name")
  done < "$top/tests/programs/win32_sample.txt"
elif [ "$1" = --all ]; then
  for image in "$images"/run.programs.*.pe/prog.exe; do
    [ -f "$image" ] || continue
    name=${image%/prog.exe}
    name=${name##*/run.programs.}
    names+=("${name%.pe}")
  done
else
  names=("$@")
fi
[ ${#names[@]} -gt 0 ] || cannot_start "no cases to run"

run=$work/run
rm -rf "$run"
mkdir -p "$run/cases" "$run/tmp"
chmod 1777 "$run/tmp"
listed=()
missing_images=0
stale_images=0
# The first input of a case's image newer than the image: its sources and
# options, the compiler, the driver or a run-time DLL; nothing when none is.
newer_than_image() {
  local f
  for f in "$cases_dir/$1".f90 "$cases_dir/$1".f "$cases_dir/$1".options \
           "$build/bin/rzq_comp" "$build/bin/zt95" "$dlls"/*.dll; do
    [ -f "$f" ] && [ "$f" -nt "$2" ] && { echo "$f"; return; }
  done
  [ -d "$cases_dir/$1" ] && find "$cases_dir/$1" -type f -newer "$2" -print -quit
}
for name in "${names[@]}"; do
  image=$images/run.programs.$name.pe/prog.exe
  if [ ! -f "$image" ]; then
    echo "MISSING $name: no image $image"
    missing_images=$((missing_images + 1))
    continue
  fi
  stale=$(newer_than_image "$name" "$image")
  if [ -n "$stale" ]; then
    echo "STALE $name: image older than $stale (relink it: ctest -R 'run.programs.$name.pe\$')"
    stale_images=$((stale_images + 1))
    continue
  fi
  dir=$run/cases/$name
  mkdir -p "$dir"
  cp "$image" "$dir"/
  # The DLLs beside each image, as hard links where the file system allows.
  ln -f "$dlls"/*.dll "$dir"/ 2> /dev/null || cp "$dlls"/*.dll "$dir"/
  # A DLL case's own DLL, built beside its image.
  for own in "${image%/prog.exe}"/*.dll; do
    [ -f "$own" ] && cp "$own" "$dir"/
  done
  if [ -f "$cases_dir/$name.stdin" ]; then cp "$cases_dir/$name.stdin" "$dir/stdin"; else : > "$dir/stdin"; fi
  if [ -f "$cases_dir/$name.env" ]; then cp "$cases_dir/$name.env" "$dir/env"; else : > "$dir/env"; fi
  if [ -f "$cases_dir/$name.args" ]; then cp "$cases_dir/$name.args" "$dir/args"; else : > "$dir/args"; fi
  listed+=("$name")
done
printf '%s\n' "${listed[@]}" > "$run/list"

# 3. The script the guest runs (as root, in the shared root).
cat > "$run/guest.sh" <<EOF
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winedbg.exe=d"
export HOME=$run/tmp TMPDIR=$run/tmp
if [ ! -f $work/prefix/system.reg ]; then
  wine wineboot -i > $run/wineboot.log 2>&1
  wineserver -w
fi
[ -f $work/prefix/system.reg ] || { echo "wine prefix not made" > $run/guest-failure; exit 1; }
wineserver -p
# One case: the image with its standard input and environment.
one() {
  cd $run/cases/\$1 || return
  ( set -a; . ./env; set +a
    eval "timeout 300 wine prog.exe \$(cat args)" < stdin > stdout 2> stderr; echo \$? > status )
}
for name in \$(cat $run/list); do
  while [ \$(jobs -r | wc -l) -ge $jobs ]; do sleep 0.2; done
  one \$name &
done
wait
wineserver -k
EOF

# 4. The initramfs: busybox, the virtio and virtiofs modules, an init that
# mounts the host's root and runs the guest script in it.
initrd=$run/initrd
mkdir -p "$initrd/bin" "$initrd/proc" "$initrd/sys" "$initrd/dev" "$initrd/newroot" "$initrd/modules"
cp /bin/busybox "$initrd/bin/"
for tool in sh mount insmod chroot poweroff mkdir sleep; do ln -sf busybox "$initrd/bin/$tool"; done
order="virtio/virtio_ring virtio/virtio virtio/virtio_pci_modern_dev virtio/virtio_pci_legacy_dev
  virtio/virtio_pci fuse/fuse fuse/virtiofs"
for m in $order; do
  file=$(find "$modules" -name "$(basename "$m").ko*" | head -1)
  [ -n "$file" ] || continue  # built into this kernel
  case $file in
    *.xz) xz -dc "$file" > "$initrd/modules/$(basename "$m").ko" ;;
    *.zst) zstd -qdc "$file" > "$initrd/modules/$(basename "$m").ko" ;;
    *) cp "$file" "$initrd/modules/$(basename "$m").ko" ;;
  esac
  echo "insmod /modules/$(basename "$m").ko" >> "$run/insmods"
done
{
  echo '#!/bin/sh'
  echo 'mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev'
  cat "$run/insmods" 2>/dev/null
  echo 'mount -t virtiofs hostroot /newroot || { echo "virtiofs mount failed"; poweroff -f; }'
  echo 'mount -t proc proc /newroot/proc; mount -t sysfs sys /newroot/sys; mount -t devtmpfs dev /newroot/dev'
  echo 'mkdir -p /newroot/dev/shm /newroot/dev/pts'
  echo 'mount -t tmpfs tmpfs /newroot/dev/shm; mount -t devpts devpts /newroot/dev/pts'
  echo "mount -t tmpfs tmpfs /newroot$run/tmp"
  echo "chroot /newroot /bin/sh -c 'bash $run/guest.sh > $run/guest.log 2>&1; echo \$? > $run/guest.rc; sync'"
  echo 'poweroff -f'
} > "$initrd/init"
chmod +x "$initrd/init"
(cd "$initrd" && find . | cpio -o -H newc 2> /dev/null | gzip -1 > "$run/initrd.cpio.gz") ||
  cannot_start "cannot pack the initramfs"

# 5. Boot: virtiofsd shares /, the VM runs the guest script on the cases
# of $run/list and powers off.
boot() {
  rm -f "$run/guest.rc" "$run/vfs.sock"
  "$virtiofsd" --socket-path="$run/vfs.sock" -o source=/ -o cache=always -o sandbox=chroot \
    > "$run/virtiofsd.log" 2>&1 &
  local vfs=$!
  for _ in $(seq 50); do [ -S "$run/vfs.sock" ] && break; sleep 0.1; done
  [ -S "$run/vfs.sock" ] || cannot_start "virtiofsd did not start (log in $run/virtiofsd.log)"
  local cpus
  cpus=$(nproc)
  [ "$cpus" -gt 8 ] && cpus=8
  timeout 3600 qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -cpu Nehalem -smp "$cpus" -m 4G \
    -object memory-backend-memfd,id=mem,size=4G,share=on -numa node,memdev=mem \
    -chardev socket,id=char0,path="$run/vfs.sock" \
    -device vhost-user-fs-pci,queue-size=1024,chardev=char0,tag=hostroot \
    -kernel "$kernel" -initrd "$run/initrd.cpio.gz" \
    -append "console=ttyS0 quiet rdinit=/init panic=-1" \
    -nographic -no-reboot -nic none > "$run/console.log" 2>&1 < /dev/null
  kill "$vfs" 2> /dev/null
  wait "$vfs" 2> /dev/null
  [ -f "$run/guest.rc" ] || cannot_start "the VM did not run the guest script (console in $run/console.log)"
  [ -f "$run/guest-failure" ] && cannot_start "$(cat "$run/guest-failure") (log in $run/wineboot.log)"
  return 0
}

# 6. Compare one case with its expected files; the differences go to $problems.
# <case>.win32.<kind>, where Windows gives otherwise by right (the command
# processor is cmd.exe; the system's own routines start a thread; there is
# no /dev; a backslash in a file name separates folders, and its letter
# case counts for nothing, as in an environment name), holds over
# <case>.<kind>; neither: /dev/null.
expected_file() {
  local f
  for f in "$cases_dir/$1.win32.$2" "$cases_dir/$1.$2"; do
    [ -f "$f" ] && { echo "$f"; return; }
  done
  echo /dev/null
}

judge() {
  local name=$1 dir=$run/cases/$1 want got expected
  problems=()
  if [ ! -s "$dir/status" ]; then
    problems+=("did not finish")
    return 1
  fi
  want=0
  expected=$(expected_file "$name" status)
  [ "$expected" != /dev/null ] && want=$(tr -d ' \n' < "$expected")
  got=$(cat "$dir/status")
  [ "$got" = "$want" ] || problems+=("exit status $got, expected $want")
  expected=$(expected_file "$name" stdout)
  cmp -s <(tr -d '\r' < "$dir/stdout") "$expected" || problems+=("standard output differs")
  expected=$(expected_file "$name" stderr)
  # The traceback's addresses change with every build: the eight
  # hexadecimal digits after "loc" and "offset" read as "########".
  tr -d '\r' < "$dir/stderr" |
    sed -E 's/(loc|offset) [0-9a-f]{8}/\1 ########/g' > "$dir/stderr.masked"
  cmp -s "$dir/stderr.masked" "$expected" || problems+=("standard error differs")
  [ ${#problems[@]} -eq 0 ]
}

[ ${#listed[@]} -gt 0 ] || { echo "win32-check: no case has an image to run"; exit 1; }
start=$(date +%s)
boot
echo "win32-check: ${#listed[@]} cases in $(( $(date +%s) - start )) s"
# The emulated machine under a loaded host now and then loses a run: the
# cases that differ run once more, in a second boot, and are judged on it.
again=()
for name in "${listed[@]}"; do
  judge "$name" || again+=("$name")
done
if [ ${#again[@]} -gt 0 ]; then
  printf '%s\n' "${again[@]}" > "$run/list"
  for name in "${again[@]}"; do rm -f "$run/cases/$name/status" "$run/cases/$name/stdout" "$run/cases/$name/stderr"; done
  start=$(date +%s)
  boot
  echo "win32-check: ${#again[@]} cases run again in $(( $(date +%s) - start )) s"
fi
fail=0
for name in "${again[@]}"; do
  if judge "$name"; then
    echo "AGAIN $name: as expected on the second run"
  else
    fail=$((fail + 1))
    echo "FAIL $name: $(IFS=';'; echo "${problems[*]}") (files in $run/cases/$name)"
  fi
done
pass=$(( ${#listed[@]} - fail ))
echo "win32-check: $pass of ${#listed[@]} cases as expected, $fail differ, $missing_images without an image, $stale_images with a stale image"
[ "$fail" -eq 0 ] && [ "$missing_images" -eq 0 ] && [ "$stale_images" -eq 0 ]
