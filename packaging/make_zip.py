#!/usr/bin/env python3
"""Writes a zip file that is the same bytes in every build of one commit.

    make_zip.py ZIP FOLDER_NAME FILE...

Each FILE goes in as FOLDER_NAME/<its base name>, in the order given, with
the time of SOURCE_DATE_EPOCH (the commit's time), permissions rw-r--r--
and no extra fields: nothing of the building machine or the moment.
"""
import os
import sys
import time
import zipfile


def main() -> int:
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    zip_path, folder, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    # Zip times are local calendar times from 1980 on; the commit's UTC time.
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(zip_path, "w") as archive:
        for path in files:
            info = zipfile.ZipInfo(folder + "/" + os.path.basename(path), date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = 0o100644 << 16
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
