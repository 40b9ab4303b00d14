// The file-chooser request: which options each kind of request takes, the
// filters, the key names, and the inert chooser of this platform.

#include <gtest/gtest.h>

#include "KovaAppFramework/widgets/dialogs/FileDialogRequest.h"

namespace {

using Kova::FileDialogRequest;

TEST(FileDialogRequestTest, KindDecidesWhichOptionsAreTaken)
{
    for (const bool isSave : {false, true}) {
        SCOPED_TRACE(isSave ? "save" : "open");
        FileDialogRequest r(isSave);
        EXPECT_EQ(r.mIsSave, isSave);
        EXPECT_EQ(r.mOpenDefaultOption, !isSave);
        // Both setters are called on both kinds, and the one that does not fit the kind must leave
        // its option false.
        r.SetOpenOption(true);
        r.SetSaveOption(true);
        EXPECT_EQ(r.mOpenOption, !isSave);
        EXPECT_EQ(r.mSaveOption, isSave);
        // The default option starts as !isSave and is set to the opposite here, so the check fails
        // if either kind ignores the call.
        r.SetOpenDefaultOption(isSave);
        r.SetExtraOption(true);
        EXPECT_EQ(r.mOpenDefaultOption, isSave);
        EXPECT_TRUE(r.mExtraOption);
    }
}

TEST(FileDialogRequestTest, FoldersOnlyAppendsTheDirectoriesFilterEveryTime)
{
    FileDialogRequest r(false);
    r.AddFilter("*.dmo", "Demos");
    // The argument decides mFoldersOnly but not the filter: the call with false appends one as
    // well. One filter of our own plus two calls gives the three expected, with the last two
    // equal.
    r.SetFoldersOnly(false);
    r.SetFoldersOnly(true);
    ASSERT_EQ(r.mFilters.size(), 3u);
    EXPECT_EQ(r.mFilters[0], std::make_pair(std::string("*.dmo"), std::string("Demos")));
    EXPECT_EQ(r.mFilters[1], std::make_pair(std::string("*.*"), std::string("Directories")));
    EXPECT_EQ(r.mFilters[2], r.mFilters[1]);
    EXPECT_TRUE(r.mFoldersOnly);
}

TEST(FileDialogRequestTest, TextsAndKeys)
{
    FileDialogRequest r(true);
    r.SetTitle("Play demo");
    r.SetText("Choose");
    r.SetInitialName("a.dmo", true);
    r.SetInitialFolder("/tmp", false);
    // One base name yields both keys by adding _Dir and _Name. SetKeys further down replaces the
    // pair with the texts as given, without a suffix.
    r.SetKeyBase("Demo");
    EXPECT_EQ(r.mTitle, "Play demo");
    EXPECT_EQ(r.mText, "Choose");
    EXPECT_EQ(r.mInitialName, "a.dmo");
    EXPECT_TRUE(r.mInitialNameFixed);
    EXPECT_EQ(r.mInitialFolder, "/tmp");
    EXPECT_FALSE(r.mInitialFolderFixed);
    EXPECT_EQ(r.mDirKey, "Demo_Dir");
    EXPECT_EQ(r.mNameKey, "Demo_Name");
    r.SetKeys("F", "N");
    EXPECT_EQ(r.mDirKey, "F");
    EXPECT_EQ(r.mNameKey, "N");
}

TEST(FileDialogRequestTest, ShowIsACancelledChoiceHere)
{
    FileDialogRequest r(false);
    EXPECT_EQ(r.GetFirstResult(), "");
    EXPECT_FALSE(r.Show());
    EXPECT_TRUE(r.GetResults().empty());
    EXPECT_EQ(r.GetFirstResult(), "");
    EXPECT_EQ(r.GetResultPath(), "");
    // Show leaves the results empty here, so they are filled by hand to check that the first of
    // several is the one returned.
    r.mResults = {"/a", "/b"};
    EXPECT_EQ(r.GetFirstResult(), "/a");
}

} // namespace
