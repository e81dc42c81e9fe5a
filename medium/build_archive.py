#!/usr/bin/env python3
"""Builds install.dat: the game files of medium/game/ plus the larger data
files, which are generated here instead of being kept in the repository,
packed with the zip tool and the archive password.

The password is read from a file and handed to zip directly, so it appears
in no build log."""
import argparse
import os
import random
import shutil
import subprocess
import sys

# Generated data files: name, size in bytes, share of incompressible bytes.
GENERATED = [
    ("Grafik.dat", 6 * 1024 * 1024, 0.5),
    ("Musik.dat", 384 * 1024, 0.9),
]


def generate(path, size, random_share, seed):
    rng = random.Random(seed)
    words = [b"Kelvaro", b"Nebel", b"Turm", b"Karte", b"Stufe", b"Feuer", b"Wasser", b"Stein"]
    chunk = 64 * 1024
    with open(path, "wb") as f:
        left = size
        while left > 0:
            n = min(chunk, left)
            if rng.random() < random_share:
                f.write(rng.randbytes(n))
            else:
                text = bytearray()
                while len(text) < n:
                    text += rng.choice(words) + b" "
                f.write(bytes(text[:n]))
            left -= n


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--staging", required=True)
    ap.add_argument("--password-file", required=True)
    ap.add_argument("--output", required=True)
    a = ap.parse_args()

    if os.path.isdir(a.staging):
        shutil.rmtree(a.staging)
    os.makedirs(a.staging)
    for name in sorted(os.listdir(a.game)):
        src = os.path.join(a.game, name)
        if os.path.isfile(src):
            shutil.copy2(src, os.path.join(a.staging, name))
    for seed, (name, size, share) in enumerate(GENERATED, start=4762):
        generate(os.path.join(a.staging, name), size, share, seed)

    with open(a.password_file, encoding="utf-8") as f:
        password = f.read().rstrip("\r\n")
    if not password:
        sys.exit("build_archive: the archive password is empty")

    files = sorted(os.listdir(a.staging))
    temp = a.output + ".part"
    if os.path.exists(temp):
        os.remove(temp)
    # -D: no folder entries, -X: no extra file attributes, -j: names without folders.
    result = subprocess.run(["zip", "-q", "-X", "-D", "-j", "-9", "-P", password, temp]
                            + [os.path.join(a.staging, n) for n in files],
                            stdout=subprocess.DEVNULL)
    if result.returncode != 0:
        sys.exit("build_archive: zip failed with code %d" % result.returncode)
    os.replace(temp, a.output)


if __name__ == "__main__":
    main()
