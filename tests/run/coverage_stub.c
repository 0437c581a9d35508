/* Stand-ins for the coverage routines that code compiled with -Kcover
   calls: each prints what the call hands over (the table's procedure and
   file names; the number, line and file of the row reached). Built -m32
   static; the file names are printed without their folders. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static const char *text_at(int32_t word)
{
    const char *s = (const char *)(uintptr_t)(uint32_t)word;
    const char *slash = strrchr(s, '/');
    return slash ? slash + 1 : s;
}

void _ncov_entrance(const int32_t *table)
{
    printf("entrance %s %s\n", text_at(table[1]), text_at(table[2]));
}

void _ncov_block(const int32_t *table, const int32_t *row)
{
    printf("row %d line %d %s\n", (int)(row - table - 3) / 2 + 1, (int)row[0], text_at(row[1]));
}
