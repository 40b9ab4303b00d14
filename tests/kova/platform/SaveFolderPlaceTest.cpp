// Where the SDL platform puts the save folder for each environment it may
// meet: the test folder, the XDG data folder, HOME, and the user's home from
// the password database when HOME is missing or names no usable folder; never
// the root of the file system.
#include <gtest/gtest.h>

#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KovaAppFramework/platform/PlatformHost.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "OruLib/FileUtil.h"
#include "tests/kova/platform/ScopedEnv.h"
#include "tests/oru/files/TempFolder.h"

namespace Kova::Test {
namespace {

class NamingHost : public PlatformHost {
public:
    std::string GetCompanyName() const override { return "Co"; }
    std::string GetProductName() const override { return "Prod"; }
};

// The folder variables for one case (nullopt: unset); the platform's choice.
class SaveFolderPlaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void SetUp() override
    {
        SetPlatformHost(&mHost);
        mOldFolder = GetUserDataFolder();
    }
    void TearDown() override
    {
        SetUserDataFolder(mOldFolder);
        SetPlatformHost(nullptr);
    }

    struct Place {
        std::string mFolder;
        std::string mProblem;
    };
    Place PlaceWith(std::optional<std::string> dataDir, std::optional<std::string> xdg, std::optional<std::string> home)
    {
        const Env a("KOVA_DATA_DIR", dataDir), b("XDG_DATA_HOME", xdg), c("HOME", home);
        mPlatform.SetupFolders();
        return {GetUserDataFolder(), mPlatform.GetSaveFolderProblem()};
    }

    // An environment variable set or unset for one scope.
    struct Env {
        Env(const char* name, const std::optional<std::string>& value) : mSet(name, value.value_or(""))
        {
            if (!value)
                unsetenv(name);
        }
        KovaTest::ScopedEnv mSet;
    };

    NamingHost mHost;
    PlatformSDL mPlatform{nullptr};
    std::string mOldFolder;
};

TEST_F(SaveFolderPlaceTest, EachEnvironmentGivesItsFolder)
{
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string userHome = PathWithSlash(user->pw_dir, false);
    ASSERT_NE(userHome, "/") << "this check needs a user whose home is not the root";
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof(start)), nullptr);
    const std::optional<std::string> unset;
    const struct {
        const char* mWhat;
        std::optional<std::string> mDataDir, mXdg, mHome;
        std::string mFolder;
    } cases[] = {
        {"the test folder", "/k", "/x", "/h", "/k/"},
        {"a relative test folder is taken from the start folder", "rel/saves", unset, "/h",
         std::string(start) + "/rel/saves/"},
        {"the XDG data folder", unset, "/x/", "/h", "/x/Co/Prod/"},
        {"a relative XDG data folder is not one", unset, "x", "/h", "/h/.local/share/Co/Prod/"},
        {"HOME", "", "", "/h", "/h/.local/share/Co/Prod/"},
        {"no HOME: the user's home", unset, unset, unset, userHome + ".local/share/Co/Prod/"},
        {"an empty HOME", unset, unset, "", userHome + ".local/share/Co/Prod/"},
        {"HOME at the root", unset, unset, "/", userHome + ".local/share/Co/Prod/"},
        {"HOME at the root, twice", unset, unset, "//", userHome + ".local/share/Co/Prod/"},
        {"a relative HOME", unset, unset, "h", userHome + ".local/share/Co/Prod/"},
        {"HOME at the root by another name", unset, unset, "/.", userHome + ".local/share/Co/Prod/"},
        {"HOME at the root through a parent", unset, unset, "/tmp/..", userHome + ".local/share/Co/Prod/"},
        {"the XDG data folder at the root", unset, "/", "/h", "/h/.local/share/Co/Prod/"},
        {"the XDG data folder at the root, twice", unset, "//", "/h", "/h/.local/share/Co/Prod/"},
        {"the XDG data folder at the root by another name", unset, "/./", "/h", "/h/.local/share/Co/Prod/"},
        {"the XDG data folder at the root through a missing folder", unset, "/kova-missing/..", "/h",
         "/h/.local/share/Co/Prod/"},
        {"the XDG data folder and HOME at the root", unset, "/", "/", userHome + ".local/share/Co/Prod/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        const Place place = PlaceWith(c.mDataDir, c.mXdg, c.mHome);
        EXPECT_EQ(place.mFolder, c.mFolder);
        EXPECT_EQ(place.mProblem, "");
    }
}

// The test folder names the whole save folder: at the root of the file
// system (however it is written) it is refused and said, never swapped for
// another folder, which would be the player's own saves.
TEST_F(SaveFolderPlaceTest, ATestFolderAtTheRootIsRefused)
{
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof(start)), nullptr);
    std::string up;
    for (const char* c = start; *c; ++c)
        up += *c == '/' ? "../" : "";
    for (const std::string& dataDir : {std::string("/"), std::string("//"), std::string("/."), up + "..", up}) {
        SCOPED_TRACE(dataDir);
        const Place place = PlaceWith(dataDir, "/x", "/h");
        EXPECT_EQ(place.mFolder, "");
        EXPECT_NE(place.mProblem.find("KOVA_DATA_DIR names the root of the file system"), std::string::npos)
            << place.mProblem;
    }
    EXPECT_EQ(PlaceWith("/k", "/x", "/h").mProblem, "") << "a problem of an earlier place is forgotten";
}

// The platform's lock taking, which Init calls.
class LockingPlatform : public PlatformSDL {
public:
    using PlatformSDL::PlatformSDL;
    using PlatformSDL::TakeSaveFolderLock;
};

// A save folder where no lock can be made is told in the window (a notice
// the game shows), one that could not be made is not (its saves tell why),
// and a locked one says nothing. The taker is "nobody", whom permissions stop.
TEST_F(SaveFolderPlaceTest, AFolderThatCannotBeLockedIsTold)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can take the user id of nobody";
    TempFolder scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    ASSERT_TRUE(CreateFolders(scratch / "hidden/"));
    ASSERT_EQ(chmod((scratch / "hidden").c_str(), 0711), 0); // neither listed nor written by nobody
    ASSERT_TRUE(CreateFolders(scratch / "open/"));
    ASSERT_EQ(chmod((scratch / "open").c_str(), 0777), 0);
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const struct {
        std::string mFolder;
        bool mTold;
    } cases[] = {
        {scratch / "hidden/", true},
        {scratch / "missing/saves/", false},
        {scratch / "open/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFolder);
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(9);
            const Env dataDir("KOVA_DATA_DIR", c.mFolder);
            LockingPlatform platform(nullptr);
            platform.SetupFolders();
            GetSaveNotices().Clear();
            (void)platform.TakeSaveFolderLock();
            SaveNotice notice;
            const bool told = GetSaveNotices().TakeNext(notice);
            _exit(told == c.mTold &&
                          (!told || (notice.mKind == SaveNotice::Kind::Unlocked && notice.mFile == c.mFolder))
                      ? 0
                      : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// A user the password database does not know (as root, a child takes such a
// user id) and no usable HOME: there is no folder to save in, and it is said.
TEST_F(SaveFolderPlaceTest, AUserWithoutAHomeHasNoSaveFolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can take a user id the password database does not know";
    constexpr uid_t kUnknownUser = 54321;
    ASSERT_EQ(getpwuid(kUnknownUser), nullptr);
    for (const std::optional<std::string>& home : {std::optional<std::string>(), std::optional<std::string>("/")}) {
        SCOPED_TRACE(home ? "HOME at the root" : "no HOME");
        const pid_t child = fork();
        if (child == 0) {
            if (setuid(kUnknownUser) != 0)
                _exit(9);
            const Place place = PlaceWith(std::nullopt, std::nullopt, home);
            const bool told = place.mProblem.find("nothing could be saved") != std::string::npos;
            _exit(place.mFolder.empty() && told ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

} // namespace
} // namespace Kova::Test
