// Settings under the application's registry key: the typed values, the
// conversions of the settings table, the clamping of hand-edited values and
// the whole-file operations.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/platform/Registry.h"
#include "OruLib/Buffer.h"
#include "tests/kova/settings/SettingsTestApp.h"

namespace {

using namespace Kova;
using KovaTest::SettingsApp;

// Checks how the application's settings travel through the registry and how its file helpers
// behave. Each test starts with an emptied data folder and a new SettingsApp. It then either sets
// fields and looks at what WriteSettings stored, or plants values and looks at what ReadSettings
// made of them. A second SettingsApp inside a test plays the next run: making it ends the earlier
// platform, which saves and unloads the registry, so its values come from the file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must come first: the SettingsApp constructor starts the platform, which has
        // to find KOVA_DATA_DIR already pointing at this test's folder.
        mFolder = KovaTest::FreshDataFolder();
        mApp = std::make_unique<SettingsApp>();
    }
    // Ends the application while the test is still running; harmless in the test that has already
    // reset mApp itself.
    void TearDown() override { mApp.reset(); }

    // Reads one stored integer past the conversions of ReadSettings. The check is an EXPECT
    // because a fatal ASSERT can't be used in a function that returns a value.
    int StoredInt(const std::string& name)
    {
        // A number no test stores, so after a failed read the caller's comparison fails as well.
        int value = -12345;
        EXPECT_TRUE(mApp->ReadRegistryInt(name, value)) << name;
        return value;
    }

    std::string mFolder;
    std::unique_ptr<SettingsApp> mApp;
};

TEST_F(SettingsTest, VolumesAreStoredInHundredthsAndReadBackTruncated)
{
    // 0.855 is 85.5 hundredths and is stored as 85, where rounding would give 86. The lost half is
    // why it reads back as 0.85.
    mApp->mMusicVolume = 0.855;
    mApp->mSfxVolume = 0.3;
    mApp->WriteSettings();
    EXPECT_EQ(StoredInt("MusicVolume"), 85);
    EXPECT_EQ(StoredInt("SfxVolume"), 30);
    // 0.85 is also the default volume, so the field is moved away from it to prove that the value
    // came from the registry.
    mApp->mMusicVolume = 0.0;
    mApp->ReadSettings();
    EXPECT_DOUBLE_EQ(mApp->mMusicVolume, 0.85);
}

TEST_F(SettingsTest, EveryValueOfTheTableRoundTrips)
{
    SettingsApp& app = *mApp;
    // Windowed mode and the X position are moved off their defaults, true and -1, so a reader that
    // did nothing would be noticed.
    app.mIsWindowed = false;
    app.mWSStretch = true;
    app.mPreferredX = 12;
    app.mPreferredY = 34;
    app.mPreferredWidth = 640;
    app.mPreferredHeight = 480;
    app.mCustomCursorsEnabled = true;
    app.mWaitForVSync = true;
    app.WriteSettings();
    // The stored mode is the opposite of mIsWindowed: false is written as 1.
    EXPECT_EQ(StoredInt("ScreenMode"), 1);
    // WriteSettings stores 0 here, which the next run takes as the sign of a clean end.
    EXPECT_EQ(StoredInt("InProgress"), 0);
    EXPECT_FALSE(app.RegistryRead("Muted", nullptr, nullptr, nullptr)) << "Muted is kept only on request";

    // Making this application ends the platform of mApp, so the values below have been through
    // registry.bin. The registry is shared, which is why StoredInt can still read through mApp
    // what fresh wrote.
    SettingsApp fresh;
    fresh.ReadSettings();
    EXPECT_FALSE(fresh.mIsWindowed);
    EXPECT_TRUE(fresh.mWSStretch);
    EXPECT_EQ(fresh.mPreferredX, 12);
    EXPECT_EQ(fresh.mPreferredY, 34);
    EXPECT_EQ(fresh.mPreferredWidth, 640);
    EXPECT_EQ(fresh.mPreferredHeight, 480);
    EXPECT_TRUE(fresh.mCustomCursorsEnabled);
    EXPECT_TRUE(fresh.mWaitForVSync);
    EXPECT_TRUE(fresh.mPrevRunEndedCleanly);
    EXPECT_EQ(StoredInt("InProgress"), 1) << "reading the settings marks the run as in progress";
    // No WriteSettings came between the two reads, so this one finds the 1 left by the first and
    // reports an unclean end.
    fresh.ReadSettings();
    EXPECT_FALSE(fresh.mPrevRunEndedCleanly);
}

TEST_F(SettingsTest, MuteIsKeptOnlyOnRequestAndOnlyTheUsersOwn)
{
    mApp->mSaveMuteState = true;
    // Two mutes of which one is automatic leave one that is the user's own, so 1 is stored. With
    // two of two automatic, nothing is left and 0 is stored.
    mApp->mAudio->mMuteCount = 2;
    mApp->mAudio->mAutoMuteCount = 1;
    mApp->WriteSettings();
    EXPECT_EQ(StoredInt("Muted"), 1);
    mApp->mAudio->mAutoMuteCount = 2;
    mApp->WriteSettings();
    EXPECT_EQ(StoredInt("Muted"), 0) << "automatic mutes (focus, minimise) are not the user's";
    // The last write stored 0, so a 1 is planted, and the count is set to zero to show that
    // reading turns the stored flag into one mute.
    ASSERT_TRUE(mApp->WriteRegistryInt("Muted", 1));
    mApp->mAudio->mMuteCount = 0;
    mApp->ReadSettings();
    EXPECT_EQ(mApp->mAudio->mMuteCount, 1);
}

TEST_F(SettingsTest, HandEditedValuesAreClampedToUsableOnes)
{
    PlatformSize desktop = mApp->mPlatform->GetDesktopSize(false);
    // Each case plants one value but lists the expected result for all three fields, so the two it
    // does not touch must show their defaults: 0.85, -1 and 0.
    struct Case {
        const char* mName;
        int mStored;
        double mMusic;
        int mX;
        int mWidth;
    };
    // Volumes end at 0.0 and 1.0, and widths at 0 and the desktop's width. X is limited so that
    // the window still fits: on a desktop 1920 wide an 800 wide window gets at most 1120. The min
    // keeps that limit from going below 0 when the window is wider than the desktop. An X of -500
    // becomes 0, but -1 is the default and has to stay -1.
    const Case cases[] = {
        {"MusicVolume", 250, 1.0, -1, 0},
        {"MusicVolume", -40, 0.0, -1, 0},
        {"PreferredWidth", 1 << 30, 0.85, -1, desktop.mWidth},
        {"PreferredWidth", -7, 0.85, -1, 0},
        {"PreferredX", -500, 0.85, 0, 0},
        {"PreferredX", 1 << 30, 0.85, desktop.mWidth - std::min(mApp->mWidth, desktop.mWidth), 0},
        {"PreferredX", -1, 0.85, -1, 0},
    };
    for (const Case& c : cases) {
        // A new application for each case, so that every field starts from its default and not
        // from the result of the case before.
        SettingsApp app;
        ASSERT_TRUE(app.WriteRegistryInt(c.mName, c.mStored));
        app.ReadSettings();
        EXPECT_DOUBLE_EQ(app.mMusicVolume, c.mMusic) << c.mName << "=" << c.mStored;
        EXPECT_EQ(app.mPreferredX, c.mX) << c.mName << "=" << c.mStored;
        EXPECT_EQ(app.mPreferredWidth, c.mWidth) << c.mName << "=" << c.mStored;
        // The cases share one registry. A volume of 250 left behind would still be read in the
        // width cases, which expect 0.85.
        EXPECT_TRUE(app.RegistryEraseValue(c.mName));
        app.mSettingsRead = false; // its shutdown would store the clamped values for the next case
    }
}

TEST_F(SettingsTest, MissingOrMistypedValuesLeaveTheDefaults)
{
    // The text "90" is not converted to a number: a value of the wrong type counts as missing, and
    // the default of 0.85 stays.
    ASSERT_TRUE(mApp->WriteRegistryString("MusicVolume", "90"));
    mApp->ReadSettings();
    EXPECT_DOUBLE_EQ(mApp->mMusicVolume, 0.85);
    EXPECT_TRUE(mApp->mIsWindowed);
    EXPECT_EQ(mApp->mPreferredX, -1);
}

TEST_F(SettingsTest, TextsKeepTheirWidth)
{
    // Both letters would fit in single bytes; Widen forces the wide form, so the test sees whether
    // the width itself is kept.
    DualString wide(U"ab");
    wide.Widen();
    ASSERT_TRUE(mApp->WriteRegistryText("Wide", wide));
    int type = 0;
    char bytes[16];
    // Goes in as the capacity of the buffer and comes back as the number of bytes read: two wide
    // characters of two bytes make 4.
    int length = sizeof bytes;
    ASSERT_TRUE(mApp->RegistryRead("Wide", &type, bytes, &length));
    EXPECT_EQ(type, 3);
    EXPECT_EQ(length, 4);
    DualString back;
    ASSERT_TRUE(mApp->ReadRegistryText("Wide", back));
    EXPECT_TRUE(back.IsWide());
    EXPECT_EQ(back, wide);
    // The narrow reader refuses a wide value instead of converting it, and leaves the caller's
    // string as it was.
    std::string narrow = "untouched";
    EXPECT_FALSE(mApp->ReadRegistryString("Wide", narrow));
    EXPECT_EQ(narrow, "untouched");

    // This text is not widened by hand; its last character does not fit in a byte and has to
    // survive the trip.
    DualString above255(U"Caf\u00e9 \u263A");
    ASSERT_TRUE(mApp->WriteRegistryText("Smile", above255));
    ASSERT_TRUE(mApp->ReadRegistryText("Smile", back));
    EXPECT_EQ(back, above255);

    // A narrow text written with the text writer is stored so that the plain string reader can
    // read it too.
    ASSERT_TRUE(mApp->WriteRegistryText("Plain", DualString("plain")));
    ASSERT_TRUE(mApp->ReadRegistryString("Plain", narrow));
    EXPECT_EQ(narrow, "plain");
}

TEST_F(SettingsTest, ReadersFailOnValuesBeyondTheirCapacity)
{
    // 2000 characters are more than the string reader takes, and it fails instead of returning a
    // shortened text. Long texts need ReadRegistryText.
    std::string long2000(2000, 'x');
    ASSERT_TRUE(mApp->WriteRegistryString("Long", long2000));
    std::string narrow;
    EXPECT_FALSE(mApp->ReadRegistryString("Long", narrow));
    DualString text;
    ASSERT_TRUE(mApp->ReadRegistryText("Long", text));
    EXPECT_EQ(text.ToNarrow(), long2000);

    uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(mApp->WriteRegistryData("Blob", data, 8));
    uint8_t small[4] = {};
    // Eight stored bytes do not fit in four. The read fails and length stays 4, so a caller can't
    // learn the needed size from it.
    int length = 4;
    EXPECT_FALSE(mApp->ReadRegistryData("Blob", small, length));
    EXPECT_EQ(length, 4);
    uint8_t big[8] = {};
    length = 8;
    ASSERT_TRUE(mApp->ReadRegistryData("Blob", big, length));
    EXPECT_EQ(length, 8);
    EXPECT_EQ(big[7], 8);
    // The blob is not an integer, so the read fails and the caller's 99 stays.
    int value = 99;
    EXPECT_FALSE(mApp->ReadRegistryInt("Blob", value));
    EXPECT_EQ(value, 99);
}

TEST_F(SettingsTest, FlagsReadAnyNonZeroIntegerAsSetAndLeaveTheFlagWhenMissing)
{
    const struct {
        const char* mName;
        int mStored;
        bool mWanted;
    } kCases[] = {{"Zero", 0, false}, {"One", 1, true}, {"Seven", 7, true}, {"Negative", -1, true}};
    for (const auto& c : kCases) {
        ASSERT_TRUE(mApp->WriteRegistryInt(c.mName, c.mStored));
        // Starts as the opposite of the wanted result, so the test fails if the reader reports
        // success without writing the flag.
        bool flag = !c.mWanted;
        ASSERT_TRUE(mApp->ReadRegistryBool(c.mName, flag)) << c.mName;
        EXPECT_EQ(flag, c.mWanted) << c.mName;
    }
    // A text "1" is no integer and is treated like a missing value. The flag starts as true
    // because a reader that cleared it on failure would otherwise go unnoticed.
    ASSERT_TRUE(mApp->WriteRegistryString("Text", "1"));
    for (const char* name : {"Missing", "Text"}) {
        bool flag = true;
        EXPECT_FALSE(mApp->ReadRegistryBool(name, flag)) << name;
        EXPECT_TRUE(flag) << name << ": untouched";
    }
}

TEST_F(SettingsTest, SubkeysEnumerationAndErasure)
{
    // The part after the last backslash is the value's name and the rest is a subkey below the
    // application's key. The read below proves it by using the full path.
    ASSERT_TRUE(mApp->WriteRegistryInt("Players\\Ann\\Level", 3));
    ASSERT_TRUE(mApp->WriteRegistryInt("Players\\Bob\\Level", 4));
    int level = 0;
    ASSERT_TRUE(RegistryReadInt("SOFTWARE\\Kelvo\\SettingsTest\\Players\\Ann", "Level", level));
    EXPECT_EQ(level, 3);
    // The old entry must be gone afterwards: the list is replaced, not added to.
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(mApp->RegistryEnumerate("", names));
    EXPECT_EQ(names, std::vector<std::string>{"Players"});
    // A forward slash at the end is accepted and gives the same key as "Players". Only direct
    // subkeys are listed, not the Level values inside them.
    ASSERT_TRUE(mApp->RegistryEnumerate("Players/", names));
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));
    // Erases the key together with the value in it; RegistryEraseValue below removes a single
    // value by its path.
    EXPECT_TRUE(mApp->RegistryErase(DualString("Players\\Ann")));
    ASSERT_TRUE(mApp->RegistryEnumerate("Players", names));
    EXPECT_EQ(names, std::vector<std::string>{"Bob"});
    EXPECT_TRUE(mApp->RegistryEraseValue("Players\\Bob\\Level"));
    EXPECT_FALSE(mApp->ReadRegistryInt("Players\\Bob\\Level", level));
}

TEST_F(SettingsTest, KeyPathDropsOneTrailingSlashAndAnEmptyKeyMeansNoRegistry)
{
    // With the slash at the end the value must land in the same key as without it, which the read
    // by full path confirms.
    mApp->mRegKey = "Kelvo\\SettingsTest\\";
    ASSERT_TRUE(mApp->WriteRegistryInt("Value", 5));
    int value = 0;
    ASSERT_TRUE(RegistryReadInt("SOFTWARE\\Kelvo\\SettingsTest", "Value", value));
    EXPECT_EQ(value, 5);

    // With an empty key every registry call below reports failure, and ReadSettings leaves the 0.5
    // alone instead of putting the default back.
    mApp->mRegKey.clear();
    std::vector<std::string> names;
    EXPECT_FALSE(mApp->WriteRegistryInt("Value", 1));
    EXPECT_FALSE(mApp->ReadRegistryInt("Value", value));
    EXPECT_FALSE(mApp->RegistryEnumerate("", names));
    EXPECT_FALSE(mApp->RegistryErase(DualString("Value")));
    mApp->mMusicVolume = 0.5;
    mApp->ReadSettings();
    EXPECT_DOUBLE_EQ(mApp->mMusicVolume, 0.5);
}

TEST_F(SettingsTest, SettingsReachRegistryBinOnlyWhenThePlatformIsDestroyed)
{
    mApp->mMusicVolume = 0.42;
    mApp->WriteSettings();
    // Destroying the application destroys its platform, and that is what writes the registry to
    // the file.
    mApp.reset();
    {
        // ReadSettings marks this run as in progress, but only in the registry held in memory.
        // Unloading it before the platform goes leaves nothing to save.
        SettingsApp second;
        second.ReadSettings();
        EXPECT_DOUBLE_EQ(second.mMusicVolume, 0.42);
        EXPECT_TRUE(second.mPrevRunEndedCleanly);
        // This run "crashes": its platform is never destroyed, so nothing it wrote is saved.
        UnloadRegistry();
    }
    // Loads the file as the first run left it, with its clean end. A crash before the save
    // therefore looks like a clean run.
    SettingsApp third;
    third.ReadSettings();
    EXPECT_TRUE(third.mPrevRunEndedCleanly) << "the marker of the crashed run never reached the file";
}

TEST_F(SettingsTest, WholeFileOperations)
{
    // The file lies two folders deep in the data folder, so the write also has to provide those
    // folders.
    std::string path = mFolder + "sub/folder/file.bin";
    const char bytes[] = "contents";
    // The array holds nine bytes with its terminator; passing 8 keeps the terminator out of the
    // file.
    ASSERT_TRUE(mApp->WriteFileBytes(path, bytes, 8, true));
    EXPECT_TRUE(mApp->FileExists(path, true));
    Buffer buffer;
    // Earlier content, which the read must replace and not extend.
    buffer.WriteText("old");
    ASSERT_TRUE(mApp->ReadFileToBuffer(path, buffer, false));
    EXPECT_EQ(std::string(buffer.mData.begin(), buffer.mData.end()), "contents");
    EXPECT_FALSE(mApp->ReadFileToBuffer(mFolder + "missing", buffer, false));
    EXPECT_TRUE(mApp->DeleteFile(path));
    EXPECT_FALSE(mApp->FileExists(path, false));
    // The file is already gone, so a second delete reports failure.
    EXPECT_FALSE(mApp->DeleteFile(path));
    // A negative length is refused and not taken as a huge or an empty one.
    EXPECT_FALSE(mApp->WriteFileBytes(mFolder + "negative.bin", bytes, -1, false));
}

TEST_F(SettingsTest, WhilePlayingDeleteKeepsTheFileAndAnswersTrue)
{
    std::string path = mFolder + "keep.bin";
    ASSERT_TRUE(mApp->WriteFileBytes(path, "x", 1, false));
    mApp->mPlayingDemo = true;
    // The answer is true although nothing is deleted, so code that checks the result takes the
    // same path as in a normal run.
    EXPECT_TRUE(mApp->DeleteFile(path));
    mApp->mPlayingDemo = false;
    EXPECT_TRUE(mApp->FileExists(path, false));
}

} // namespace
