#!/usr/bin/python3
"""A read-only file system of one folder's files whose reads fail with EIO
from a byte offset on, as a failing disk or a dropped share does.

    failing_disk.py SOURCE MOUNTPOINT OFFSET

Runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT)."""
import errno
import os
import stat
import sys

from fusepy import FUSE, FuseOSError, Operations


class FailingDisk(Operations):
    def __init__(self, source, offset):
        self.source = source
        self.offset = offset

    def _path(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def getattr(self, path, fh=None):
        try:
            info = os.lstat(self._path(path))
        except FileNotFoundError:
            raise FuseOSError(errno.ENOENT)
        keys = ("st_mode", "st_size", "st_nlink", "st_uid", "st_gid", "st_atime", "st_mtime", "st_ctime")
        attributes = {key: getattr(info, key) for key in keys}
        if not stat.S_ISDIR(info.st_mode):
            attributes["st_mode"] = stat.S_IFREG | 0o444
        return attributes

    def readdir(self, path, fh):
        return [".", ".."] + sorted(os.listdir(self._path(path)))

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise FuseOSError(errno.EROFS)
        return 0

    def read(self, path, size, offset, fh):
        if offset + size > self.offset:
            raise FuseOSError(errno.EIO)
        with open(self._path(path), "rb") as f:
            f.seek(offset)
            return f.read(size)


if __name__ == "__main__":
    source, mountpoint, offset = sys.argv[1], sys.argv[2], int(sys.argv[3])
    FUSE(FailingDisk(source, offset), mountpoint, foreground=True, ro=True, direct_io=True)
