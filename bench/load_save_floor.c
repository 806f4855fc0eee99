/* The floor of opening and saving a file as a whole process: read it into
   fresh memory, write it to a temporary file beside it, fsync, rename over
   the original. Build: gcc -O2 -o load_save_floor bench/load_save_floor.c
   Usage: load_save_floor FILE */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int in = open(argv[1], O_RDONLY);
  struct stat info;
  if (in < 0 || fstat(in, &info) != 0) return 1;
  char* bytes = malloc((size_t)info.st_size + 1);
  ssize_t got = 0, n;
  while (got < info.st_size && (n = read(in, bytes + got, (size_t)(info.st_size - got))) > 0) got += n;
  close(in);
  char temporary[4096];
  snprintf(temporary, sizeof temporary, "%s.floor", argv[1]);
  int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  for (ssize_t put = 0; put < got; put += n)
    if ((n = write(out, bytes + put, (size_t)(got - put))) <= 0) return 1;
  if (fsync(out) != 0 || close(out) != 0 || rename(temporary, argv[1]) != 0) return 1;
  free(bytes);
  return 0;
}
