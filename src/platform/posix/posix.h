// What the POSIX services offer a front end beyond services.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens the stream a save writes its bytes through, over the descriptor
// `fd` of the new or the rewritten file; the stream owns `fd`. Plain by
// default; a front end may put its own in place (the headless platform
// stands in a full disk with it).
using SaveStreamOpener = FILE* (*)(int fd);
extern SaveStreamOpener PosixOpenSaveStream;
// The plain stream: fdopen(fd, "wb").
FILE* PlainSaveStream(int fd);
// Opens the stream a load reads through, over the descriptor `fd` of a
// regular file; the stream owns `fd`. Plain by default; a front end may put
// its own in place (the headless platform stands in a failing disk with it).
using ReadStreamOpener = FILE* (*)(int fd);
extern ReadStreamOpener PosixOpenReadStream;
// The plain stream: fdopen(fd, "rb").
FILE* PlainReadStream(int fd);
// Writes all `count` bytes to `fd`, again after interruptions; false on an
// error.
bool PosixWriteAll(int fd, const char* bytes, size_t count);
// The document's memory block (PlatformReserveBlock): a mapping on a 2 MiB
// boundary whose first `hugeBytes` ask for huge pages (the rest asks as
// PosixAdviseHugePages is told); nullptr when it cannot be had.
void* PosixAllocateBlock(size_t bytes, size_t hugeBytes = SIZE_MAX);
void PosixFreeBlock(void* block);
// PlatformAdviseLargePages: huge pages for the 2 MiB steps inside the range.
void PosixAdviseHugePages(void* start, size_t bytes);
// The settings folder for a program in `programFolder` (with its trailing
// separator), as PlatformSettingsFolder says; the front end hands in where
// its program is.
bool PosixSettingsFolder(const char* programFolder, char* out, size_t capacity);
