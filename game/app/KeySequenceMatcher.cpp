/*
 * Steps an index through a stored list of key codes, one match per fed key, and reports the key
 * that completes the list.
 */
#include "game/app/KeySequenceMatcher.h"

namespace Kova {

void KeySequenceMatcher::SetWord(const std::string& word)
{
    mPos = 0;
    mKeys.clear();
    for (char c : word)
        mKeys.push_back(int(uint16_t(int16_t(static_cast<signed char>(c)))));
}

void KeySequenceMatcher::SetKeys(const int* codes, int count)
{
    mPos = 0;
    mKeys.assign(codes, codes + (count > 0 ? count : 0));
}

bool KeySequenceMatcher::Feed(int code)
{
    // An empty list ends here, so it never completes.
    if (mPos < 0 || mPos >= int(mKeys.size()))
        return false;
    if (code != mKeys[size_t(mPos)])
    {
        mPos = 0;
        return false;
    }
    if (++mPos < int(mKeys.size()))
        return false;
    mPos = 0;
    return true;
}

} // namespace Kova
