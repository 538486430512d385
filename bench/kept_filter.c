/* The yardstick of the transfer's figures: what a C programmer would write to copy a file of
 * fixed-length records without those of all 0xFA, with no branch on the data and no library
 * call per record. It reads 2 MiB blocks, copies every whole record to the output block while
 * it gathers the bits in which its bytes differ from 0xFA, moves the output on only past the
 * records that differ, and writes the output once per block; a partial record at the end of
 * the input is left out.
 *
 *     kept_filter LENGTH < DATA > TARGET
 */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum { block = 2 << 20, marker = 0xFA };

static size_t readFull(char *into, size_t want) {
    size_t got = 0;
    while (got < want) {
        ssize_t n = read(0, into + got, want - got);
        if (n < 0) {
            perror("kept_filter: read");
            exit(1);
        }
        if (n == 0) break;
        got += (size_t)n;
    }
    return got;
}

static void writeFull(const char *from, size_t count) {
    while (count > 0) {
        ssize_t n = write(1, from, count);
        if (n < 0) {
            perror("kept_filter: write");
            exit(1);
        }
        from += n;
        count -= (size_t)n;
    }
}

/* The records of one block that are not all 0xFA, packed into `out`; answers their bytes.
 * Inlined into a copy for each length up to 64, where the compiler unrolls the byte loop. */
static inline __attribute__((always_inline)) size_t keep(const unsigned char *in, size_t got,
                                                         unsigned char *out, size_t size) {
    size_t kept = 0;
    for (size_t at = 0; at + size <= got; at += size) {
        unsigned char differs = 0;
        for (size_t i = 0; i < size; ++i) {
            out[kept + i] = in[at + i];
            differs |= in[at + i] ^ marker;
        }
        kept += size * (differs != 0);
    }
    return kept;
}

#define KEEP(n) \
    case n: return keep(in, got, out, n);
#define KEEP8(n) KEEP(n + 1) KEEP(n + 2) KEEP(n + 3) KEEP(n + 4) KEEP(n + 5) KEEP(n + 6) \
    KEEP(n + 7) KEEP(n + 8)

static size_t keepAny(const unsigned char *in, size_t got, unsigned char *out, size_t size) {
    switch (size) {
        KEEP8(0) KEEP8(8) KEEP8(16) KEEP8(24) KEEP8(32) KEEP8(40) KEEP8(48) KEEP8(56)
    }
    return keep(in, got, out, size);
}

int main(int argc, char **argv) {
    long length = argc == 2 ? strtol(argv[1], NULL, 10) : 0;
    if (length < 1 || length > 32767) {
        fprintf(stderr, "usage: kept_filter LENGTH < DATA > TARGET\n");
        return 2;
    }
    const size_t size = (size_t)length;
    const size_t whole = block / size * size; /* each read ends on a record boundary */
    unsigned char *in = malloc(whole), *out = malloc(whole);
    if (in == NULL || out == NULL) return 1;
    for (size_t got; (got = readFull((char *)in, whole)) > 0;) {
        writeFull((const char *)out, keepAny(in, got, out, size));
        if (got < whole) break;
    }
    return 0;
}
