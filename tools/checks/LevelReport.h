#pragma once
// Plain-text reports of what the level reader made of a file, for the level
// checker and for developers: the stage table, one line per level and the
// definition counts of a customer file.

#include <string>

namespace Kova {

class LevelParser;
class LevelSettings;

/// One line with every setting of the level (no line break).
std::string DescribeLevel(const LevelSettings& level);
/// One line per stage: its number, first level, level count and last level.
std::string DescribeStages(const LevelParser& parser);
/// The mode lists, one line each: the id and its choice ids.
std::string DescribeModes(const LevelParser& parser);
/// How many definitions of each kind the last customer file gave (no line break).
std::string DescribeDefinitionCounts(const LevelParser& parser);

} // namespace Kova
