#pragma once
// Watches typed keys for one fixed sequence (a hidden word such as
// "credits") and reports the key that completes it.

#include <cstdint>
#include <string>
#include <vector>

namespace Kova {

class KeySequenceMatcher
{
public:
    /// One key code per byte of the word; bytes above 127 are sign-extended
    /// to 16 bits, as typed characters of those bytes arrive.
    void SetWord(const std::string& word);
    /// The sequence becomes the `count` codes given.
    void SetKeys(const int* codes, int count);
    /// Feeds a typed character; true when it completed the sequence.
    bool KeyChar(uint16_t character) { return Feed(character); }
    /// Feeds a key code; true exactly when it completed the sequence. A key
    /// that breaks the sequence is not taken as a new first key.
    bool Feed(int code);

    /// Index of the next expected key.
    [[nodiscard]] int GetPos() const { return mPos; }

private:
    int mPos = 0;
    std::vector<int> mKeys;
};

} // namespace Kova
