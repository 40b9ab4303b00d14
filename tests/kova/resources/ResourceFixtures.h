#pragma once
// Where the resource tests find their fixture files.

#include <string>

namespace KovaTest {

/// The folder of the resource tests' fixtures, with a trailing slash.
inline std::string ResourceFixtureDir()
{
    return std::string(KOVA_TEST_DIR) + "/kova/resources/fixtures/";
}

} // namespace KovaTest
