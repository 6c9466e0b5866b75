#!/usr/bin/python3
"""The import check itself: small programs built with MinGW-w64 to import
what Windows 2000 lacks, or not, each run through scripts/wine/check_imports.py.

    check_imports_test.py WORK_FOLDER
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "wine", "check_imports.py")
CC = "i686-w64-mingw32-gcc"

VERSION_RC = """#include <winver.h>
VS_VERSION_INFO VERSIONINFO
FILEVERSION 1,2,3,0
PRODUCTVERSION 1,2,3,0
FILETYPE VFT_APP
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "FileDescription", "Probe"
      VALUE "FileVersion", "1.2.3.0"
      VALUE "ProductVersion", "1.2.3.0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 1200
  END
END
"""

# (name, C source, extra link flags, with a version resource, check flags,
#  exit status wanted, text every wanted output line must contain)
CASES = [
    ("the 32-bit stat of Windows 2000 passes",
     "#include <sys/stat.h>\nint main(void){struct _stati64 s;return _fstati64(0,&s);}",
     [], True, ["--version-resource"], 0, ["ok   "]),
    ("a 64-bit-time stat is named with its DLL",
     "#include <sys/stat.h>\nint main(void){struct _stat64 s;return _fstat64(0,&s);}",
     [], False, [], 1, ["msvcrt.dll _fstat64: not in Windows 2000 (from Windows XP)"]),
    ("a checked _s function counts as Vista's",
     "#include <string.h>\nint main(int c,char**v){char b[8];return strcpy_s(b,8,v[0]);}",
     [], False, [], 1, ["msvcrt.dll strcpy_s: not in Windows 2000 (from Windows Vista)"]),
    ("a kernel32 function from Vista",
     "#include <windows.h>\nint main(void){return (int)GetTickCount64();}",
     [], False, [], 1, ["kernel32.dll GetTickCount64: not in Windows 2000 (from Windows Vista)"]),
    ("a whole DLL Windows 2000 lacks",
     "#include <windows.h>\n#include <uxtheme.h>\nint main(void){return IsThemeActive();}",
     ["-luxtheme"], False, [], 1, ["uxtheme.dll IsThemeActive: not in Windows 2000 (from Windows XP)"]),
    ("a program without its version resource",
     "int main(void){return 0;}",
     [], False, ["--version-resource"], 1, ["version resource lacks FileVersion, ProductVersion, FileDescription"]),
]


def build(work, index, source, flags, with_version):
    c_file = os.path.join(work, f"case{index}.c")
    exe = os.path.join(work, f"case{index}.exe")
    with open(c_file, "w") as out:
        out.write(source + "\n")
    inputs = [c_file]
    if with_version:
        rc = os.path.join(work, f"case{index}.rc")
        res = os.path.join(work, f"case{index}.res.o")
        with open(rc, "w") as out:
            out.write(VERSION_RC)
        subprocess.run(["i686-w64-mingw32-windres", rc, "-o", res], check=True)
        inputs.append(res)
    # __MSVCRT_VERSION__ 0x0800 makes MinGW-w64's headers declare what
    # Vista's runtime exports, so the newer calls compile and import by name.
    subprocess.run([CC, "-O1", "-D__MSVCRT_VERSION__=0x0800", "-o", exe, *inputs, *flags], check=True)
    return exe


def main(work):
    os.makedirs(work, exist_ok=True)
    failures = 0
    for index, (name, source, flags, with_version, check_flags, want_status, want_text) in enumerate(CASES):
        exe = build(work, index, source, flags, with_version)
        run = subprocess.run(["/usr/bin/python3", CHECK, *check_flags, exe], capture_output=True, text=True)
        ok = run.returncode == want_status and all(text in run.stdout for text in want_text)
        print(f"{'PASS' if ok else 'FAIL'} {name}")
        if not ok:
            failures += 1
            print(f"  wanted exit {want_status} and {want_text}; got exit {run.returncode}:\n{run.stdout}{run.stderr}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
