/* What a C programmer would write to change a text in every record of a file in place: reads
   blocks of whole records with read(2), finds the text in each with memmem, takes a hit only
   where it lies within one record, and writes each changed record back with pwrite(2); with
   "sync", it calls fdatasync(2) before it closes the file, as recpad does with a file it wrote.

       change_memmem FILE LENGTH FIND REPLACEMENT [sync]   (FIND and REPLACEMENT of one length)

   Prints the changes and the changed records. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 5 || argc > 6 || (argc == 6 && strcmp(argv[5], "sync") != 0) ||
        strlen(argv[3]) != strlen(argv[4]) || strlen(argv[3]) == 0) return 2;
    const size_t length = (size_t)atol(argv[2]), size = strlen(argv[3]);
    const size_t block = (1 << 20) / length * length;
    char *buffer = malloc(block);
    int fd = open(argv[1], O_RDWR);
    if (fd < 0 || buffer == NULL || length == 0) return 2;
    long long changes = 0, records = 0;
    off_t base = 0;
    for (;;) {
        ssize_t got = read(fd, buffer, block);
        if (got < 0) return 2;
        const size_t whole = (size_t)got / length * length;
        if (whole == 0) break;
        size_t last = (size_t)-1; /* the record written last */
        for (char *at = buffer; (at = memmem(at, whole - (size_t)(at - buffer), argv[3], size));) {
            const size_t offset = (size_t)(at - buffer), record = offset / length;
            if (offset % length + size > length) { /* across two records: no hit */
                ++at;
                continue;
            }
            memcpy(at, argv[4], size);
            ++changes;
            if (record != last) ++records;
            last = record;
            if (pwrite(fd, buffer + record * length, length, base + (off_t)(record * length)) !=
                (ssize_t)length)
                return 3;
            at += size;
        }
        base += (off_t)whole;
        if (whole != (size_t)got && lseek(fd, base, SEEK_SET) < 0) return 2;
    }
    if (argc == 6 && changes > 0 && fdatasync(fd) != 0) return 3;
    printf("%lld changes in %lld records\n", changes, records);
    return close(fd) == 0 ? 0 : 3;
}
