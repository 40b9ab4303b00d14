#pragma once
// Small text rules shared by the game-file and customer-file readers.

#include <string>
#include <vector>

namespace Kova {

/// True when a file name from data stays below the folder it is read from:
/// not absolute, no ".." part, no zero byte or colon.
bool IsSafeDataFileName(const std::string& name);
/// Throws "Invalid file name: %s" unless the name is empty or safe.
void CheckDataFileName(const std::string& name);
/// The tokens of a text cut at commas and white space, empty ones left out.
std::vector<std::string> SplitNameList(const std::string& text);
/// True when the text begins with a decimal digit.
bool StartsWithDigit(const std::string& text);
/// A count from data: a strict integer no greater than the limit, else
/// "Count too large: %s" (so is a digit-led text that reads negative).
int ParseCount(const std::string& text, const char* name, int limit);

} // namespace Kova
