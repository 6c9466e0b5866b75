#!/usr/bin/python3
"""Fetches the corpus of tests/needs/corpus.txt from the npm registry into a
cache outside the repository, once: each package's tarball by name and
version, its sha256 checked, the files named taken out into a folder of
their own per package (so that no file of one package stands beside
another's). Prints the folder that holds them all.
Exit status 77 (CTest's skip) with one SKIP line when the registry cannot
be reached and the cache does not hold the tarball yet; 1 when a tarball's
sha256 differs.
  fetch_corpus.py CORPUS_TXT [CACHE_DIR]"""
import hashlib
import os
import sys
import tarfile
import urllib.error
import urllib.request

REGISTRY = "https://registry.npmjs.org/"
SKIP = 77


def tarball_url(package, version):
    # "@scope/name" -> ".../@scope/name/-/name-1.0.0.tgz"
    return f"{REGISTRY}{package}/-/{package.split('/')[-1]}-{version}.tgz"


def entries(path):
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].split()
        if line:
            yield line[0], line[1], line[2], line[3:]


def fetch(url):
    with urllib.request.urlopen(url, timeout=60) as response:
        return response.read()


def main():
    corpus = sys.argv[1]
    cache = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "runvane-corpus")
    tarballs = os.path.join(cache, "tarballs")
    files = os.path.join(cache, "files")
    os.makedirs(tarballs, exist_ok=True)
    for package, version, sha256, members in entries(corpus):
        name = f"{package.replace('/', '+')}@{version}"
        tarball = os.path.join(tarballs, name + ".tgz")
        if not os.path.exists(tarball):
            url = tarball_url(package, version)
            try:
                data = fetch(url)
            except (urllib.error.URLError, OSError) as e:
                print(f"SKIP: the npm registry cannot be reached ({url}: {e})")
                return SKIP
            partial = tarball + ".part"
            with open(partial, "wb") as out:
                out.write(data)
            os.replace(partial, tarball)
        digest = hashlib.sha256(open(tarball, "rb").read()).hexdigest()
        if digest != sha256:
            print(f"FAIL: {package}@{version}: sha256 {digest}, expected {sha256}", file=sys.stderr)
            os.remove(tarball)
            return 1
        folder = os.path.join(files, name)
        with tarfile.open(tarball) as tar:
            for member in members:
                target = os.path.join(folder, member)
                if os.path.exists(target):
                    continue
                os.makedirs(os.path.dirname(target), exist_ok=True)
                source = tar.extractfile("package/" + member)
                with open(target + ".part", "wb") as out:
                    out.write(source.read())
                os.replace(target + ".part", target)
    print(files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
