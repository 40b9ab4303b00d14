/*
 * Holds the default methods of PFILE, built on its virtual ones, and the functions that open and
 * close files. PFileOpen asks the installed pak source, or the disk when there is none; PFileClose
 * both closes and deletes the result. Two shared helpers give file classes their block and line
 * reads.
 */
#include "OruLib/PFile.h"

#include "OruLib/StdioFile.h"

#include <algorithm>
#include <cstring>

PFILE::~PFILE() = default;

Kova::MemFile* PFILE::AsMemFile()
{
    return nullptr;
}

int PFILE::ReadChars(uint8_t* buffer, int count)
{
    int stored = 0;
    // The room is tested before GetChar, so a full buffer never costs the file a byte.
    for (int ch; stored < count && (ch = GetChar()) >= 0;)
        buffer[stored++] = static_cast<uint8_t>(ch);
    return stored;
}

int PFILE::GetSize()
{
    const int pos = Tell();
    Seek(0, SEEK_END);
    const int size = Tell();
    Seek(pos, SEEK_SET);
    return size;
}

PakInterface::~PakInterface() = default;

namespace Kova {

PakInterface* gPakInterface = nullptr;

PFILE* PFileOpen(const std::string& path, const char* mode)
{
    if (gPakInterface != nullptr)
        return gPakInterface->Open(path, mode, false);
    return StdioFile::Open(path, mode);
}

int PFileClose(PFILE* file)
{
    if (file == nullptr)
        return -1;
    const int result = file->Close();
    delete file;
    return result;
}

bool IsBinaryMode(const char* mode)
{
    return mode != nullptr && (std::strchr(mode, 'b') != nullptr || std::strchr(mode, 'B') != nullptr);
}

int ReadCharsDroppingReturns(PFILE& file, uint8_t* buffer, int count)
{
    int stored = 0;
    // Dropped returns leave room, hence the loop: for 3 characters of "a\r\nb" the first read
    // keeps 2, the second fetches the b. Asking only for what is missing avoids reading too far.
    while (stored < count) {
        const int got = file.Read(buffer + stored, 1, count - stored);
        if (got <= 0)
            break;
        uint8_t* const begin = buffer + stored;
        stored += static_cast<int>(std::remove(begin, begin + got, uint8_t('\r')) - begin);
    }
    return stored;
}

char* ReadLineByChars(PFILE& file, char* buffer, int bufferSize)
{
    if (bufferSize < 1)
        return nullptr;
    int stored = 0;
    while (stored < bufferSize - 1) {
        const int ch = file.GetChar();
        if (ch < 0)
            break;
        buffer[stored++] = static_cast<char>(ch);
        if (ch == '\n')
            break;
    }
    // A buffer of 1 holds just the terminator, so it gets an empty string and no byte is read.
    if (stored == 0 && bufferSize > 1)
        return nullptr; // nothing left: the buffer stays as it was
    buffer[stored] = '\0';
    return buffer;
}

} // namespace Kova
