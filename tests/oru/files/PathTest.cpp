/*
 * Checks the path string helpers: joining a relative path to a base folder, adding and changing
 * separators, and splitting a path into folder, name and extension. The joining cases sit in a
 * table that feeds one parameterized test, so a new case needs only a new row. The last test
 * changes folders that the whole process shares, so it sets them again before it ends.
 */
#include "OruLib/FileUtil.h"

#include <gtest/gtest.h>

using namespace Kova;

namespace {

struct ResolveCase {
    const char* relative;
    const char* base;
    const char* expected;
};

// Each leading ".." takes one folder off the end of the base, and those left over stay in front.
// For "../../../x" on "a/", the first ".." removes "a/" and the other two remain, giving
// "../../x".
const ResolveCase kResolveCases[] = {
    {"../img/x.png", "data/fonts/", "data/img/x.png"},
    {"../../../x", "a/", "../../x"},
    {"x/../y", "base/", "base/x/../y"},
    {"..\\y", "c:dir\\", "c:y"},
    {"x.png", "", "x.png"},
    {"x.png", "data", "data/x.png"},
    {"./x.png", "data\\", "data/./x.png"}, // without "..", nothing is folded
    {"./../y/z", "a/b", "a/y/z"},          // "." skipped, base gains its separator
    {"../x", "", "../x"},                  // empty base: nothing to fold into
    {"../../y", "../a/", "../../y"},       // a base already climbing keeps climbing
    {"../z", "a/../", "a/../../z"},
    {"..//x", "a/b/", "/x"},           // an empty component roots the rest
    {"../b/../c", "a/d/", "a/b/../c"}, // only the leading components fold
    {"../x", "a/b\\c/", "a\\b\\x"},    // the backslash wins once there is one
};

class PathResolveCases : public testing::TestWithParam<ResolveCase> {};

} // namespace

TEST_P(PathResolveCases, ResolvesLeadingComponents)
{
    const ResolveCase& c = GetParam();
    EXPECT_EQ(PathResolve(c.relative, c.base), c.expected) << c.relative << " against " << c.base;
}

INSTANTIATE_TEST_SUITE_P(Paths, PathResolveCases, testing::ValuesIn(kResolveCases));

TEST(Paths, Slashes)
{
    EXPECT_EQ(PathWithSlash("", false), "");
    EXPECT_EQ(PathWithSlash("a", false), "a/");
    EXPECT_EQ(PathWithSlash("a", true), "a\\");
    // A separator that is already there is kept, whichever kind it is; PathSetSlash below replaces
    // it instead.
    EXPECT_EQ(PathWithSlash("a\\", false), "a\\");

    std::string path = "a\\";
    PathSetSlash(path, false);
    EXPECT_EQ(path, "a/");
    path = "";
    PathSetSlash(path, true);
    EXPECT_EQ(path, "");
    path = "b";
    PathSetSlash(path, true);
    EXPECT_EQ(path, "b\\");

    // Only one trailing separator comes off per call.
    EXPECT_EQ(PathWithoutSlash("a/b//"), "a/b/");
    EXPECT_EQ(PathWithoutSlash("a"), "a");
    // The flag runs the other way from PathWithSlash: here true gives forward slashes.
    EXPECT_EQ(FixSlashesCopy("a\\b/c", true), "a/b/c");
    EXPECT_EQ(FixSlashesCopy("a\\b/c", false), "a\\b\\c");
}

TEST(Paths, NamesFoldersAndExtensions)
{
    EXPECT_EQ(PathFileName("dir/file.ext"), "file.ext");
    EXPECT_EQ(PathFileName("dir/file.ext", true), "file");
    // The dot belongs to the folder, so the name has no extension to cut.
    EXPECT_EQ(PathFileName("dir.d/file", true), "file");
    EXPECT_EQ(PathFileName("dir\\a.b.c", true), "a.b");
    EXPECT_EQ(PathFileName("plain"), "plain");

    EXPECT_EQ(PathFolder("file", true), "");
    EXPECT_EQ(PathFolder("a\\b", true), "a\\");
    EXPECT_EQ(PathFolder("a/b/c", false), "a/b");

    EXPECT_EQ(PathExtension("a/b.PNG"), ".PNG");
    EXPECT_EQ(PathExtension("a.d/b"), "");
    EXPECT_EQ(PathWithoutExtension("a/b.c.d"), "a/b.c");
    EXPECT_EQ(PathWithoutExtension("a.d/b"), "a.d/b");

    std::string folder, name, extension;
    PathSplit("a/b/c.PNG", folder, name, extension, true);
    EXPECT_EQ(folder, "a/b/");
    EXPECT_EQ(name, "c");
    EXPECT_EQ(extension, ".png");
    // The strings still hold the parts of the first split, so a part that is absent must be
    // cleared.
    PathSplit("noext", folder, name, extension, false);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(name, "noext");
    EXPECT_EQ(extension, "");
}

TEST(Paths, Folders)
{
    SetTempFolder("scratch");
    EXPECT_EQ(GetTempFolder(), "scratch/");
    SetTempFolder("");
    EXPECT_EQ(GetTempFolder(), "");
    SetTempFolder("temp/");

    // Kept so that the shared user folder can be set back below.
    const std::string oldUser = GetUserDataFolder();
    SetUserDataFolder("/home/u/data");
    EXPECT_EQ(GetUserDataFolder(), "/home/u/data/");
    SetUserDataFolder(oldUser);

    const std::string here = GetCurrentFolder();
    EXPECT_FALSE(here.empty());
    EXPECT_EQ(PathAbsolute("x"), here + "/x");
}
