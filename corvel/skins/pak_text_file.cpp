/*
 * Reads text through the pack interface one byte at a time, so lines come out the same for every
 * kind of file it opens.
 */
#include "corvel/skins/pak_text_file.h"

namespace kovra::corvel {

PakFile* pak_fopen(const char* name, const char* mode) { return pak_interface().open(name, mode); }

char* pak_fgets(char* buffer, int size, PakFile* file)
{
    if (!file || !buffer || size <= 0)
        return nullptr;
    int count = 0;
    // One byte stays free for the terminator; a longer line continues in the next call.
    while (count < size - 1) {
        const int c = pak_interface().getc(file);
        if (c < 0)
            break;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[count] = '\0';
    return count == 0 ? nullptr : buffer;
}

void pak_fclose(PakFile* file)
{
    if (file)
        pak_interface().close(file);
}

}  // namespace kovra::corvel
