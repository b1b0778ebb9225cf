// Inflates every part of a zip package (an .xlsx, an .ods) into one 256 KiB
// buffer and throws the bytes away: the floor under a reader of the package,
// which inflates the same parts the same way before it scans them.
//   kestrin-inflate-parts PACKAGE
#include <stdio.h>
#include <zip.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: kestrin-inflate-parts PACKAGE\n");
    return 2;
  }
  int error = 0;
  zip_t* archive = zip_open(argv[1], ZIP_RDONLY, &error);
  if (archive == NULL) {
    fprintf(stderr, "kestrin-inflate-parts: %s: cannot open (libzip error %d)\n", argv[1], error);
    return 1;
  }
  static char buffer[256 * 1024];
  unsigned long long total = 0;
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_file_t* file = zip_fopen_index(archive, (zip_uint64_t)i, 0);
    if (file == NULL) continue;
    zip_int64_t got;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) total += (unsigned long long)got;
    zip_fclose(file);
  }
  zip_discard(archive);
  printf("inflated bytes: %llu\n", total);
  return 0;
}
