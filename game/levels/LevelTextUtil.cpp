/*
 * Checks and cuts text from data files: file names are judged part by part, name lists are split
 * into tokens, and counts are held to a limit, with refused names and counts ending in an
 * exception.
 */
#include "game/levels/LevelTextUtil.h"

#include "OruLib/OruException.h"
#include "OruLib/xml/XMLNode.h"

namespace Kova {

bool IsSafeDataFileName(const std::string& name)
{
    // The explicit length 2 keeps the zero byte in the set; without it the text would end after
    // the colon.
    static const std::string kRefused(":\0", 2);
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find_first_of(kRefused) != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void CheckDataFileName(const std::string& name)
{
    if (!name.empty() && !IsSafeDataFileName(name))
        ThrowOruException("Invalid file name: %s", name.c_str());
}

std::vector<std::string> SplitNameList(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text)
    {
        if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
        {
            if (!token.empty())
                tokens.push_back(std::move(token));
            // A moved-from string has no guaranteed content, so it is emptied before reuse.
            token.clear();
        }
        else
            token += c;
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    return tokens;
}

bool StartsWithDigit(const std::string& text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

int ParseCount(const std::string& text, const char* name, int limit)
{
    const int value = ParseIntValue(text, name, true, 0);
    // A digit-led text that reads negative overflowed or was hexadecimal past 31 bits.
    if (value > limit || (value < 0 && StartsWithDigit(text)))
        ThrowOruException("Count too large: %s", text.c_str());
    // A leading minus sign is no digit, so -5 is not refused here.
    return value;
}

} // namespace Kova
