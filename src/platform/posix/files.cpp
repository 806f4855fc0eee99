// Opening and saving files on POSIX. A save never opens or follows anything
// that already exists except the file itself, and replaces the file by a
// rename only when the new file is then the same kind of thing; otherwise it
// rewrites the file in place with its old bytes kept aside until the new ones
// are safely on the disk. A new file takes the old one's extended
// attributes (user tags, security labels, access lists) before the rename;
// when they cannot all be copied the file is rewritten in place.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/posix.h"
#include "platform/services.h"

enum SaveMethod { SaveNew = 1, SaveRename, SaveInPlace };

// ---- Opening ---------------------------------------------------------------

FILE* PlainReadStream(int fd) { return fdopen(fd, "rb"); }
ReadStreamOpener PosixOpenReadStream = PlainReadStream;

FILE* PlatformOpenFile(const char* path, const char* mode) {
  if (!path[0]) return nullptr;
  if (strcmp(mode, "rb") != 0) return fopen(path, mode);
  // Not blocking: opening a pipe with no writer would wait for one.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return nullptr;
  }
  FILE* file = PosixOpenReadStream(fd);
  if (!file) close(fd);
  return file;
}

bool PlatformPathExists(const char* path) {
  struct stat info;
  return path[0] && lstat(path, &info) == 0;
}

bool PlatformIsFolder(const char* path) {
  struct stat info;
  return path[0] && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool PlatformSameFile(const char* a, const char* b) {
  struct stat first, second;
  return a[0] && b[0] && stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

int64_t PlatformFileSize(const char* path) {
  struct stat info;
  if (!path[0] || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

// A link to a folder is not the folder: what is made inside must stay where
// the path says.
bool PlatformCreateFolder(const char* path) {
  if (mkdir(path, 0777) == 0) return true;
  struct stat info;
  return errno == EEXIST && lstat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool PlatformListFiles(const char* folder, FolderVisitor visit, void* context) {
  DIR* list = opendir(folder);
  if (!list) return false;
  std::string path = folder;
  while (const dirent* entry = readdir(list)) {
    struct stat info;
    // The entry itself, never what a link names.
    if (lstat((path + entry->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    visit(entry->d_name, context);
  }
  closedir(list);
  return true;
}

bool PlatformListEntries(const char* folder, EntryVisitor visit, void* context) {
  std::string path = folder[0] ? folder : "./";
  DIR* list = opendir(path.c_str());
  if (!list) return false;
  while (const dirent* entry = readdir(list)) {
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    struct stat info;
    // What a link names: a link to a folder is entered like one.
    if (stat((path + name).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) visit(name, true, context);
    else if (S_ISREG(info.st_mode)) visit(name, false, context);
  }
  closedir(list);
  return true;
}

// ---- Small helpers ---------------------------------------------------------

// Keeps the system's words for the first thing that failed in a save; false,
// so that a failure can return it.
static bool Failed(SaveSession* save, int error) {
  if (!save->Reason[0] && error != 0) snprintf(save->Reason, sizeof save->Reason, "%s", strerror(error));
  return false;
}

static bool CopyText(char* out, const std::string& text) {
  if (text.size() + 1 > sizeof SaveSession::Target) return false;
  memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

static std::string FolderOf(const char* path) {
  const char* slash = strrchr(path, '/');
  if (!slash) return ".";
  if (slash == path) return "/";
  return std::string(path, slash);
}

// Creates a fresh file with an unpredictable name that starts with `prefix`
// (O_EXCL: nothing that exists, a link included, is opened). -1 on failure.
static int CreateFresh(const std::string& prefix, char* name) {
  if (!CopyText(name, prefix + "XXXXXX")) return -1;
  int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) name[0] = 0;
  return fd;
}

bool PosixWriteAll(int fd, const char* bytes, size_t count) {
  while (count) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Copies `length` bytes from the start of `from` to the start of `to`.
static bool CopyBytes(int from, int to, int64_t length) {
  static char buffer[1 << 16];
  if (lseek(from, 0, SEEK_SET) != 0 || lseek(to, 0, SEEK_SET) != 0) return false;
  while (length > 0) {
    ssize_t n = read(from, buffer, static_cast<size_t>(std::min<int64_t>(length, sizeof buffer)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !PosixWriteAll(to, buffer, static_cast<size_t>(n))) return false;
    length -= n;
  }
  return true;
}

FILE* PlainSaveStream(int fd) { return fdopen(fd, "wb"); }
SaveStreamOpener PosixOpenSaveStream = PlainSaveStream;

// ---- Choosing how to save --------------------------------------------------

// The mount a path lies on; 0 when the system does not say.
static uint64_t MountOf(const char* path) {
#ifdef STATX_MNT_ID
  struct statx info;
  if (statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &info) == 0 && (info.stx_mask & STATX_MNT_ID))
    return info.stx_mnt_id;
#else
  (void)path;
#endif
  return 0;
}

// A rename keeps what the file is only for a plain file with one name, of
// our own, in a folder we may write that is neither sticky nor another mount.
static bool RenameKeepsTheFile(const char* target, const struct stat& file) {
  if (file.st_nlink != 1 || file.st_uid != geteuid()) return false;
  std::string folder = FolderOf(target);
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || (info.st_mode & S_ISVTX) || info.st_dev != file.st_dev) return false;
  if (MountOf(folder.c_str()) != MountOf(target)) return false;
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Gives `to` every extended attribute of `from` (the access lists are
// attributes too, so they come after the mode). False when one cannot be
// read or set: the new file would then not be what the old one was.
static bool CopyAttributes(int from, int to) {
  std::string names(256, '\0');
  ssize_t size;
  while ((size = flistxattr(from, names.data(), names.size())) < 0 && errno == ERANGE) names.resize(names.size() * 4);
  if (size < 0) return errno == ENOTSUP;  // a file system without them
  std::string value;
  for (size_t at = 0; at < static_cast<size_t>(size); at += strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    ssize_t length = fgetxattr(from, name, nullptr, 0);
    if (length < 0) return false;
    value.resize(static_cast<size_t>(length));
    length = fgetxattr(from, name, value.data(), value.size());
    if (length < 0 || fsetxattr(to, name, value.data(), static_cast<size_t>(length), 0) != 0) return false;
  }
  return true;
}

// The new text goes to a fresh file beside the target (`old`) with the
// target's mode, group and extended attributes; false when such a file
// cannot be had.
static bool BeginRename(SaveSession* save, int old, const struct stat& file) {
  int fd = CreateFresh(std::string(save->Target) + ".yoz-", save->Temporary);
  if (fd < 0) return false;
  bool ok = fchmod(fd, file.st_mode & 07777) == 0 && (fchown(fd, static_cast<uid_t>(-1), file.st_gid) == 0) &&
            CopyAttributes(old, fd);
  // Reserving the length shows a full disk before anything is written.
  int reserved = ok && save->Length > 0 ? posix_fallocate(fd, 0, save->Length) : 0;
  if (reserved != 0) ok = Failed(save, reserved);
  if (ok) save->File = PosixOpenSaveStream(fd);
  save->Handle = fd;
  if (!save->File) {
    close(fd);
    unlink(save->Temporary);
    save->Temporary[0] = 0;
    return false;
  }
  save->Method = SaveRename;
  return true;
}

// Keeps the old bytes in a fresh file beside the target, else in the
// temporary folder. False when they cannot be kept whole.
static bool KeepOldBytes(SaveSession* save) {
  int from = open(save->Target, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from < 0) return Failed(save, errno);
  int to = CreateFresh(std::string(save->Target) + ".yoz-old-", save->Backup);
  if (to < 0) {
    const char* folder = getenv("TMPDIR");
    to = CreateFresh(std::string(folder && folder[0] ? folder : "/tmp") + "/yoz-old-", save->Backup);
  }
  bool ok = to >= 0 && CopyBytes(from, to, save->OldLength) && fsync(to) == 0;
  if (!ok) Failed(save, errno);
  close(from);
  if (to >= 0 && close(to) != 0) ok = Failed(save, errno);
  if (!ok && save->Backup[0]) {
    unlink(save->Backup);
    save->Backup[0] = 0;
  }
  return ok;
}

// The file is written through `fd` where it stands, once its old bytes are
// kept and the new length is reserved.
static bool BeginInPlace(SaveSession* save, int fd) {
  if (!KeepOldBytes(save)) return false;
  if (save->Length > save->OldLength) {
    int error = posix_fallocate(fd, 0, save->Length);
    if (error != 0 && error != EOPNOTSUPP) {
      // The length may have grown by part of the reservation.
      if (ftruncate(fd, save->OldLength) == 0) unlink(save->Backup);
      return Failed(save, error);
    }
  }
  save->File = PosixOpenSaveStream(fd);
  if (!save->File) {
    unlink(save->Backup);
    return false;
  }
  save->Handle = fd;
  save->Method = SaveInPlace;
  return true;
}

// A file that does not exist yet is created, never opened if it appeared.
static bool BeginNew(SaveSession* save) {
  int fd = open(save->Target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(save, errno);
  save->Method = SaveNew;
  save->Handle = fd;
  save->File = PosixOpenSaveStream(fd);
  if (save->File) return true;
  close(fd);
  unlink(save->Target);
  return false;
}

bool PlatformBeginSave(const char* path, int64_t length, SaveSession* save) {
  *save = SaveSession{};
  save->Length = length;
  struct stat info;
  if (!path[0]) return false;
  if (lstat(path, &info) != 0)
    return errno == ENOENT ? CopyText(save->Target, path) && BeginNew(save) : Failed(save, errno);
  // A link is saved through to the file it names.
  char resolved[PATH_MAX];
  if (S_ISLNK(info.st_mode) ? !realpath(path, resolved) : !CopyText(resolved, path)) return Failed(save, errno);
  if (!CopyText(save->Target, resolved)) return false;
  // Write access as the file system decides it, without cutting the file;
  // not blocking on a pipe.
  int fd = open(save->Target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed(save, errno);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return false;
  }
  save->OldLength = info.st_size;
  if (RenameKeepsTheFile(save->Target, info) && BeginRename(save, fd, info)) {
    close(fd);
    return true;
  }
  if (BeginInPlace(save, fd)) return true;
  close(fd);
  return false;
}

// ---- Ending a save ---------------------------------------------------------

// Writes the kept old bytes back over the file and its old length.
static bool PutOldBytesBack(SaveSession* save) {
  int from = open(save->Backup, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from < 0) return false;
  int fd = static_cast<int>(save->Handle);
  bool ok = CopyBytes(from, fd, save->OldLength) && ftruncate(fd, save->OldLength) == 0 && fsync(fd) == 0;
  close(from);
  return ok;
}

static bool EndInPlace(SaveSession* save, bool written) {
  int fd = static_cast<int>(save->Handle);
  bool ok = written && fflush(save->File) == 0 && ftruncate(fd, save->Length) == 0 && fsync(fd) == 0;
  if (!ok) Failed(save, errno);
  bool restored = ok || PutOldBytesBack(save);
  fclose(save->File);
  if (restored) {
    unlink(save->Backup);
  } else {
    save->OldTextLeftInBackup = true;
  }
  return ok;
}

// A write that failed left its reason in errno, as the stream's calls do.
bool PlatformEndSave(SaveSession* save, bool written) {
  if (save->Method == SaveInPlace) return EndInPlace(save, written);
  bool ok = written && fflush(save->File) == 0 && fsync(static_cast<int>(save->Handle)) == 0;
  if (!ok) Failed(save, errno);
  if (fclose(save->File) != 0) ok = Failed(save, errno);
  if (save->Method == SaveNew) {
    if (!ok) unlink(save->Target);
    return ok;
  }
  if (ok && rename(save->Temporary, save->Target) == 0) return true;
  if (ok) Failed(save, errno);
  unlink(save->Temporary);
  return false;
}
