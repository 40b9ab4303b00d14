// The resource manager: every manifest attribute and error text (with file
// and line), the lookups, group loading one file at a time, release and the
// developer reload.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "tests/kova/resources/ResourceFixtures.h"
#include "tests/kova/resources/ResourceTestHost.h"
#include "tests/oru/files/TempFolder.h"

namespace {

using namespace Kova;

// A real font descriptor, used where a test needs a font that loads without error.
std::string FontFixture()
{
    return std::string(KOVA_TEST_DIR) + "/kova/fonts/fixtures/dejavu10.txt";
}

// A manager over a manifest written to a scratch file; $(fx) names the
// fixture folder.
struct Manifest {
    // Declared before mManager because the manager is built from it. Members are destroyed in
    // reverse order, so the host also outlives the manager.
    KovaTest::ResourceTestHost mHost;
    Kova::Test::TempFolder mFolder;
    ResourceManager mManager{mHost};
    std::string mPath;
    bool mParsed = false;

    // $(fx) has to be set before the parse, since substitutions are applied while the manifest is
    // read. The parse result is stored and not asserted, because many tests expect a failure. With
    // wrap false the body is the whole file.
    explicit Manifest(const std::string& body, bool wrap = true)
    {
        mManager.SetParamSub("fx", KovaTest::ResourceFixtureDir());
        Write(body, wrap);
        mParsed = mManager.ParseResourcesFile(mPath);
    }
    void Write(const std::string& body, bool wrap = true)
    {
        mPath = mFolder.Write("resources.xml", wrap ? "<ResourceManifest>\n" + body + "\n</ResourceManifest>" : body);
    }
    std::string Error() const { return mManager.GetErrorText().ToUtf8(); }
    // The suffix that a parse error carries. Errors from loads and lookups come without it and are
    // compared as they are.
    std::string At(int line) const { return " (" + mPath + ":" + std::to_string(line) + ")"; }
    // Searches every record and matches the type as well as the id, because an image and a sound
    // may share an id. The type check is also what makes the static_cast valid. Returns null if
    // there is no such image, so tests that are unsure check before they dereference.
    ImageRes* ImageRecord(const std::string& id) const
    {
        for (const auto& res : mManager.GetAllResources())
            if (res->mType == ResType_Image && res->mId == id)
                return static_cast<ImageRes*>(res.get());
        return nullptr;
    }
    // Same search for fonts, again null when the id is not declared as a font.
    FontRes* FontRecord(const std::string& id) const
    {
        for (const auto& res : mManager.GetAllResources())
            if (res->mType == ResType_Font && res->mId == id)
                return static_cast<FontRes*>(res.get());
        return nullptr;
    }
};

// A manifest that must fail to parse, with the message and the line, counted from 1, that the
// error has to name.
struct ManifestErrorCase {
    const char* mName;
    const char* mManifest; // whole file
    const char* mMessage;
    int mLine;
};

const ManifestErrorCase kManifestErrorCases[] = {
    {"WrongRoot", "<Manifest>\n</Manifest>", "Expecting ResourceManifest tag", 1},
    {"TopLevelSection", "<ResourceManifest>\n<Images/>\n</ResourceManifest>", "Invalid Section 'Images'", 2},
    {"ElementInResources", "<ResourceManifest><Resources id=\"a\">\n<Picture/></Resources></ResourceManifest>",
     "Invalid Section 'Picture'", 2},
    {"TextInResources", "<ResourceManifest><Resources id=\"a\">\nhello</Resources></ResourceManifest>",
     "Element Not Expected 'hello'", 2},
    {"NoResourcesEnd", "<ResourceManifest><Resources id=\"a\">\n<Image id=\"x\" path=\"y\"/>",
     "Never got Resources end tag.", 2},
    {"EmptyGroupId", "<ResourceManifest>\n<Resources id=\"\"></Resources></ResourceManifest>", "No id specified.", 2},
    {"DeclaredTwice",
     "<ResourceManifest><Resources id=\"a\"><Image id=\"x\" path=\"p\"/>\n<Image id=\"x\" path=\"q\"/>"
     "</Resources></ResourceManifest>",
     "Resource already defined.", 2},
    {"BadAnim",
     "<ResourceManifest><Resources id=\"a\">\n<Image id=\"x\" path=\"p\" anim=\"bounce\"/></Resources></ResourceManifest>",
     "Invalid animation type.", 2},
    {"SysFontWithoutSize",
     "<ResourceManifest><Resources id=\"a\">\n<Font id=\"f\" path=\"!sys:Arial\"/></Resources></ResourceManifest>",
     "SysFont needs point size", 2},
    {"MissingPath", "<ResourceManifest><Resources id=\"a\">\n<Sound id=\"s\"/></Resources></ResourceManifest>",
     "path parameter required", 2},
    {"MissingId", "<ResourceManifest><Resources id=\"a\">\n<Sound path=\"s\"/></Resources></ResourceManifest>",
     "id parameter required", 2},
};

class ManifestErrorTest : public testing::TestWithParam<ManifestErrorCase> {};

TEST_P(ManifestErrorTest, FailsWithTheMessageFileAndLine)
{
    const ManifestErrorCase& c = GetParam();
    // wrap is false because these rows carry their own root element, and an added line would shift
    // the expected numbers.
    Manifest m(c.mManifest, false);
    EXPECT_FALSE(m.mParsed);
    // The failure must show in both places: the parse returns false and the manager remembers that
    // it had an error.
    EXPECT_TRUE(m.mManager.HadError());
    EXPECT_EQ(m.Error(), std::string(c.mMessage) + m.At(c.mLine));
}

// mName becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ManifestErrorTest, testing::ValuesIn(kManifestErrorCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(ResourceManagerTest, RecordsReadBeforeAnErrorStay)
{
    // The second "a" is a duplicate and ends the parse. The first was already added and is not
    // rolled back, hence a count of 1.
    Manifest m(R"(<Resources id="g"><Image id="a" path="p"/><Image id="a" path="p"/></Resources>)");
    EXPECT_FALSE(m.mParsed);
    EXPECT_EQ(m.mManager.CountGroupImages("g"), 1);
}

TEST(ResourceManagerTest, IdsAreCaseSensitiveAndGroupsAreNot)
{
    // Two sections whose names differ only in case. "pic" and "PIC" are separate images, and the
    // sound may reuse "pic" because ids are kept apart by type.
    Manifest m(R"(<Resources id="Menu"><Image id="pic" path="a"/></Resources>)"
               R"(<Resources id="MENU"><Image id="PIC" path="b"/><Sound id="pic" path="c"/></Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    const auto* group = m.mManager.FindGroup("menu");
    ASSERT_NE(group, nullptr);
    // The lookup ignores case, so both sections form one group holding all three records.
    EXPECT_EQ(group->size(), 3u);
    // Counting compares the group name exactly.
    EXPECT_EQ(m.mManager.CountGroupResources("Menu"), 1);
    // A count takes the name as written in each section: 1 for "Menu", 2 for "MENU" and 0 for
    // "menu", which no section uses. An empty name counts all three.
    EXPECT_EQ(m.mManager.CountGroupResources("MENU"), 2);
    EXPECT_EQ(m.mManager.CountGroupResources("menu"), 0);
    EXPECT_EQ(m.mManager.CountGroupResources(""), 3);
}

TEST(ResourceManagerTest, SetDefaultsPathAndIdPrefix)
{
    // Defaults stay in force until changed and are replaced separately: the second SetDefaults
    // changes the path to "more" and leaves the id prefix "IMG_" in place. The last one clears
    // both.
    Manifest m(R"(<SetDefaults path="pics\" idprefix="IMG_/"/>)"
               R"(<Resources id="g"><Image id="a" path="one"/>)"
               R"(<SetDefaults path="more"/><Image id="b" path="two" alphaimage="two_a" alphagrid="grid"/>)"
               R"(<SetDefaults path="" idprefix=""/><Image id="c" path="!program"/></Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    // The trailing backslash becomes a slash, and no second one is added when the folder and file
    // name are joined.
    EXPECT_EQ(m.ImageRecord("IMG_a")->mPath, "pics/one");
    EXPECT_EQ(m.ImageRecord("IMG_b")->mPath, "more/two");
    // The default folder is put before the alpha file names too, not just before the main path.
    EXPECT_EQ(m.ImageRecord("IMG_b")->mAlphaImage, "more/two_a");
    EXPECT_EQ(m.ImageRecord("IMG_b")->mAlphaGridImage, "more/grid");
    EXPECT_EQ(m.ImageRecord("c")->mPath, "!program");
    EXPECT_TRUE(m.ImageRecord("c")->mFromProgram);
    // Three images are declared, but the one supplied by the program has no file to load and is
    // left out of the count.
    EXPECT_EQ(m.mManager.CountGroupImages("g"), 2);
}

TEST(ResourceManagerTest, SetDefaultsForAnotherTargetIsIgnored)
{
    // The "mac" element is skipped as a whole, both its prefix and its reload flag, so the first
    // image is plain "a". The "PC" element applies, but just to what follows it, giving "P_b".
    Manifest m(
        R"(<SetDefaults target="mac" idprefix="M_" reload="true"/>)"
        R"(<Resources id="g"><Image id="a" path="p"/><SetDefaults target="PC" idprefix="P_" tex="3" delay="true"/>)"
        R"(<Image id="b" path="p"/></Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    EXPECT_FALSE(m.ImageRecord("a")->mReload);
    // Checked first because the lookup returns null if the prefix was not applied, and the next
    // lines dereference it.
    ASSERT_NE(m.ImageRecord("P_b"), nullptr);
    EXPECT_EQ(m.ImageRecord("P_b")->mTexGroup, 3);
    EXPECT_TRUE(m.ImageRecord("P_b")->mDelay);
}

TEST(ResourceManagerTest, ParamSubsKeepTheFirstValueUnlessForced)
{
    // A second SetParamSub for the same name is ignored, so "dir" stays "first" until the one with
    // _force replaces it. $(dir) is expanded when SetDefaults is read, which is why "a" keeps
    // "first/x" after the value has changed.
    Manifest m(R"~(<SetParamSub dir="first"/><SetParamSub dir="second"/><SetDefaults path="$(dir)"/>)~"
               R"(<Resources id="g"><Image id="a" path="x"/><SetParamSub dir="third" _force="true"/>)"
               R"~(<SetDefaults path="$(dir)/$(unknown)"/><Image id="b" path="y"/></Resources>)~");
    ASSERT_TRUE(m.mParsed) << m.Error();
    EXPECT_EQ(m.ImageRecord("a")->mPath, "first/x");
    // An unknown name expands to nothing: "third/" remains, and joining it with "y" still gives a
    // single slash.
    EXPECT_EQ(m.ImageRecord("b")->mPath, "third/y");
}

// An image's flags text and the three record fields it should produce.
struct FlagsCase {
    const char* mFlags;
    int mImageFlags;
    bool mLookForAlpha;
    bool mDDSurface;
};

TEST(ResourceManagerTest, ImageFlagsTakeOnlyTheFirstOfTheExclusiveThree)
{
    // Words may be separated by commas or spaces and are read without regard to case. "noalpha"
    // gives way to "screenalign" and "ddsurface" whichever is written first: it is first in row
    // one and second in row three, and both rows still look for an alpha image. The flags in row
    // four combine freely.
    const FlagsCase cases[] = {
        {"noalpha,screenalign", ImageFlag_ScreenAlign, true, false},
        {"NoAlpha", 0, false, false},
        {"ddsurface noalpha", 0, true, true},
        {"A8R8G8B8 genmipmap minsubdivide", ImageFlag_A8R8G8B8 | ImageFlag_GenMipmap | ImageFlag_MinSubdivide, true,
         false},
        {"", 0, true, false},
    };
    for (const FlagsCase& c : cases) {
        // Every row gets a manager of its own, since declaring "a" twice in one manager would be
        // an error.
        Manifest m(std::string(R"(<Resources id="g"><Image id="a" path="p" flags=")") + c.mFlags +
                   R"("/></Resources>)");
        ASSERT_TRUE(m.mParsed) << m.Error();
        const ImageRes& res = *m.ImageRecord("a");
        EXPECT_EQ(res.mFlags, c.mImageFlags) << c.mFlags;
        EXPECT_EQ(res.mLookForAlpha, c.mLookForAlpha) << c.mFlags;
        EXPECT_EQ(res.mDDSurface, c.mDDSurface) << c.mFlags;
    }
}

TEST(ResourceManagerTest, ImageAttributesAndAnimationLists)
{
    // Rows 4 by cols 1 gives the 4 frames used below. "yes" is accepted as true just like "true",
    // and the animation name is matched without regard to case.
    Manifest m(R"(<Resources id="g"><Image id="a" path="p" rows="4" cols="1" pal="true" purgebits="yes")"
               R"( alphacolor="0x102030" minalpha16="9" variant="v" anim="PingPong" framedelay="2")"
               R"( perframedelay="3,,5" framemap="1,2,"/><Image id="b" path="p2"/></Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    const ImageRes& a = *m.ImageRecord("a");
    EXPECT_EQ(a.mRows, 4);
    EXPECT_TRUE(a.mPalettize);
    EXPECT_TRUE(a.mPurgeBits);
    EXPECT_EQ(a.mAlphaColor, 0x102030u);
    EXPECT_EQ(a.mMinAlpha16, 9);
    EXPECT_EQ(a.mVariant, "v");
    EXPECT_EQ(a.mAnimInfo.mType, ImageAnim::Anim_PingPong);
    // The lists as read (an empty item 0, a final comma a final 0), completed for 4 frames.
    ImageAnim expected;
    // The expected value goes through the same Compute as the manifest's, so this test pins how
    // the lists are read and not how Compute fills them up to 4 frames.
    expected.mType = ImageAnim::Anim_PingPong;
    expected.mFrameDelay = 2;
    expected.mPerFrameDelay = {3, 0, 5};
    expected.mFrameMap = {1, 2, 0};
    expected.Compute(4, 0, 0);
    EXPECT_EQ(a.mAnimInfo.mPerFrameDelay, expected.mPerFrameDelay);
    EXPECT_EQ(a.mAnimInfo.mFrameMap, expected.mFrameMap);
    // The second image sets none of these attributes and must have the defaults, which also shows
    // that nothing carries over from the image before it.
    const ImageRes& b = *m.ImageRecord("b");
    EXPECT_EQ(b.mAnimInfo.mType, ImageAnim::Anim_None);
    EXPECT_EQ(b.mAlphaColor, 0xFFFFFFu);
    EXPECT_FALSE(b.mPalettize);
}

// A damaged grid size or delay must not build millions of frames or
// overflow the cycle length.
TEST(ResourceManagerTest, AnimationsStayWithinBounds)
{
    Manifest m(R"(<Resources id="g"><Image id="a" path="p" rows="99999999" anim="pingpong" framedelay="2000000000")"
               R"( enddelay="2000000000" perframedelay="-5,2000000000"/></Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    const ImageAnim& anim = m.ImageRecord("a")->mAnimInfo;
    // The manifest asks for 99999999 rows, so this upper limit can hold only if the frame count is
    // cut down.
    EXPECT_LE(anim.mNumFrames, 2048);
    // Two delays of 2000000000 already add up to more than the 32-bit limit of 2147483647. A sum
    // that wrapped round would show up as zero or negative here.
    EXPECT_GT(anim.mTotalTime, 0);
}

TEST(ResourceManagerTest, SoundAndFontAttributes)
{
    // Longer than the limit on a tag list, so the stored text has to be cut to exactly
    // kMaxTagsLength.
    const std::string longTags(1500, 'T');
    Manifest m(R"(<Resources id="g"><Sound id="s" path="snd" volume="0.5" pan="-20"/>)"
               R"(<Font id="sys" path="!sys:Arial" size="12" bold="false" shadow="2,3" shadowcolor="0x80FF0000")"
               R"( outline="1" outlinecolor="0xFF00FF00"/>)"
               R"(<Font id="img" path="desc" image="pic" tags=")" +
               longTags +
               R"(" scale="1.5" purgebits="true"/>)"
               R"(</Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    const FontRes& sys = *m.FontRecord("sys");
    EXPECT_TRUE(sys.mSysFont);
    // The "!sys:" marker selects a system font and is removed, so the path holds just the face
    // name.
    EXPECT_EQ(sys.mPath, "Arial");
    EXPECT_EQ(sys.mSize, 12);
    // What counts is that the attribute is present, not its value: the manifest says bold="false"
    // and the record is bold, while the absent italic gives false.
    EXPECT_TRUE(sys.mBold);
    EXPECT_FALSE(sys.mItalic);
    // "2,3" is split at the comma into the x and y offsets.
    EXPECT_EQ(sys.mShadowX, 2);
    EXPECT_EQ(sys.mShadowY, 3);
    EXPECT_EQ(sys.mShadowColor, 0x80FF0000u);
    EXPECT_EQ(sys.mOutlineColor, 0xFF00FF00u);
    const FontRes& img = *m.FontRecord("img");
    EXPECT_EQ(img.mTags.size(), ResourceManager::kMaxTagsLength);
    EXPECT_FLOAT_EQ(img.mScale, 1.5f);
    EXPECT_TRUE(img.mPurgeBits);
    EXPECT_EQ(img.mImagePath, "pic");
}

TEST(ResourceManagerTest, SaveAttrKeepsTheElementsAttributes)
{
    // "extra" is not an attribute the manager uses itself; with saveattr on as a default it is
    // kept with the record all the same and can be read back by name.
    Manifest m(R"(<SetDefaults saveattr="true"/><Resources id="g"><Image id="a" path="p" extra="1"/></Resources>)");
    ASSERT_TRUE(m.mParsed);
    EXPECT_EQ(m.mManager.GetImageAttributes("a").at("extra"), "1");
    // An undeclared id gives an empty map and no exception, unlike the throwing lookups.
    EXPECT_TRUE(m.mManager.GetImageAttributes("nope").empty());
}

TEST(ResourceManagerTest, ThrowingLookupsRecordTheMessage)
{
    // Nothing is loaded in this test. The sound is declared but has no id yet, and the two
    // "!program" entries wait for an object from the program.
    Manifest m(R"(<Resources id="g"><Sound id="s" path="snd"/><Image id="p" path="!program"/>)"
               R"(<Font id="f" path="!program"/></Resources>)");
    ASSERT_TRUE(m.mParsed);
    // The calls are wrapped in lambdas so that they run inside EXPECT_THROW and not while the
    // table is built. "Not found" covers both an undeclared id and a declared record that holds
    // nothing.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Sound resource not found: s", [&] { (void)m.mManager.GetSoundThrow("s"); }},
        {"Image resource not found: nope", [&] { (void)m.mManager.GetImageThrow("nope"); }},
        {"Image resource not found: p", [&] { (void)m.mManager.GetImageThrow("p"); }},
        {"Font resource not found: f", [&] { (void)m.mManager.GetFontThrow("f"); }},
    };
    for (const auto& [message, call] : cases) {
        EXPECT_THROW(call(), ResourceManagerException) << message;
        // The message is stored in the manager as well as thrown, and it has no file or line
        // because no manifest is being read.
        EXPECT_EQ(m.Error(), message);
    }
    // From here on a missing program image or font gives an empty result. The sound comes from a
    // file and must still throw.
    m.mManager.SetAllowMissingProgramImages(true);
    EXPECT_TRUE(m.mManager.GetImageThrow("p").IsEmpty());
    EXPECT_EQ(m.mManager.GetFontThrow("f"), nullptr);
    EXPECT_THROW((void)m.mManager.GetSoundThrow("s"), ResourceManagerException);
    // The plain lookup does not tell the two cases apart: a declared but unloaded sound and an
    // unknown id both give -1.
    EXPECT_EQ(m.mManager.GetSound("s"), -1);
    EXPECT_EQ(m.mManager.GetSound("undeclared"), -1);
}

TEST(ResourceManagerTest, LoadingCountsOneFilePerCallAndMarksOnlyCompleteGroups)
{
    Manifest m(R"~(<SetDefaults path="$(fx)"/><Resources id="g"><Image id="a" path="tiny"/>)~"
               R"(<Image id="prog" path="!program"/><Sound id="s" path="tiny.wav" volume="0.25" pan="7"/>)"
               R"(<Image id="b" path="opaque"/></Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    // Four records are declared, but the program image reads no file, so the total a progress
    // display would use is 3.
    EXPECT_EQ(m.mManager.CountGroupResources("g"), 3);
    m.mManager.StartLoadResources("g");
    int units = 0;
    // Each true result stands for one file, so the loop must run as many times as
    // CountGroupResources promised. The program image is passed over without a step of its own.
    while (m.mManager.LoadNextResource())
        ++units;
    EXPECT_EQ(units, 3);
    EXPECT_FALSE(m.mManager.HadError()) << m.Error();
    // Loading step by step does not mark the group, even when every record in it has been loaded.
    EXPECT_FALSE(m.mManager.IsGroupLoaded("g"));
    // Volume and pan from the manifest are passed on under the sound id that the load returned,
    // here 1.
    EXPECT_EQ(m.mHost.mSounds.mVolumes, (std::vector<std::pair<int, double>>{{1, 0.25}}));
    EXPECT_EQ(m.mHost.mSounds.mPans, (std::vector<std::pair<int, int>>{{1, 7}}));
    Image* a = m.mManager.GetImageThrow("a").GetImage();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mWidth, 2);
    EXPECT_TRUE(static_cast<MemoryImage*>(a)->mHasAlpha);
    // Everything is loaded now: the whole-group load reads no file and marks it.
    const int loads = m.mHost.mSharedLoads;
    // "G" finds the group "g", since group loading ignores case. This call is the one that marks
    // the group as loaded.
    EXPECT_TRUE(m.mManager.LoadResources("G"));
    EXPECT_EQ(m.mHost.mSharedLoads, loads);
    EXPECT_TRUE(m.mManager.IsGroupLoaded("g"));
    // The whole-group load leaves the step loader at the end, so there is nothing more to fetch.
    EXPECT_FALSE(m.mManager.LoadNextResource());
}

TEST(ResourceManagerTest, AFailedGroupLoadFailsAgainOnTheSecondTry)
{
    // The order matters: "a" loads, "gone" has no file, and "b" stands behind the failure.
    Manifest m(R"~(<SetDefaults path="$(fx)"/><Resources id="g"><Image id="a" path="tiny"/>)~"
               R"(<Image id="gone" path="vanished"/><Image id="b" path="opaque"/></Resources>)");
    ASSERT_TRUE(m.mParsed);
    const std::string message = "Failed to load image: " + KovaTest::ResourceFixtureDir() + "vanished";
    // The second round guards against treating a record that was already tried as done, which
    // would let the group pass as loaded with an image missing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(m.mManager.LoadResources("g"));
        EXPECT_EQ(m.Error(), message);
        EXPECT_FALSE(m.mManager.IsGroupLoaded("g"));
    }
    // One failure is counted per attempt.
    EXPECT_EQ(m.ImageRecord("gone")->mFailCount, 2);
    // Loading stops at the first failure and keeps what came before it, so "a" is there while "b"
    // was not reached in either attempt.
    EXPECT_FALSE(m.mManager.GetImage("a").IsEmpty());
    EXPECT_TRUE(m.mManager.GetImage("b").IsEmpty());
}

TEST(ResourceManagerTest, AnImageWhoseAlphaFileFailsIsReleasedAndCounted)
{
    // The main picture loads and its alpha file does not. Half an image is not kept: the record
    // ends up empty and the failure is counted as for a missing picture.
    Manifest m(R"~(<SetDefaults path="$(fx)"/><Resources id="g"><Image id="a" path="opaque" alphaimage="noalpha"/>)~"
               R"(</Resources>)");
    ASSERT_TRUE(m.mParsed);
    EXPECT_FALSE(m.mManager.LoadResources("g"));
    // Compares just the beginning. The reason that follows depends on the layer that failed and is
    // not pinned here.
    EXPECT_EQ(m.Error().rfind("Failed to load image: " + KovaTest::ResourceFixtureDir() + "opaque\r\n\r\nReason: ", 0),
              0u)
        << m.Error();
    EXPECT_EQ(m.ImageRecord("a")->mFailCount, 1);
    EXPECT_TRUE(m.mManager.GetImage("a").IsEmpty());
}

TEST(ResourceManagerTest, EmptyPlaceholdersCountAsLoaded)
{
    // "!empty" stands for a resource that is meant to have no file. It counts as loaded, so the
    // group load succeeds.
    Manifest m(R"(<Resources id="g"><Image id="i" path="!empty"/><Sound id="s" path="!empty"/></Resources>)");
    ASSERT_TRUE(m.mParsed);
    EXPECT_TRUE(m.mManager.LoadResources("g"));
    Image* image = m.mManager.GetImageThrow("i").GetImage();
    ASSERT_NE(image, nullptr);
    // The placeholder is a real 1 by 1 image and not a null one, so code that draws it needs no
    // special case.
    EXPECT_EQ(image->mWidth, 1);
    EXPECT_EQ(image->mHeight, 1);
    // kEmpty differs from the -1 of an unloaded sound, so the throwing lookup returns it and does
    // not throw.
    EXPECT_EQ(m.mManager.GetSoundThrow("s"), SoundRes::kEmpty);
    EXPECT_TRUE(m.mHost.mSounds.mLoads.empty());
}

TEST(ResourceManagerTest, SoundFailures)
{
    Manifest m(R"(<Resources id="g"><Sound id="s" path="missing.wav"/></Resources>)");
    ASSERT_TRUE(m.mParsed);
    EXPECT_FALSE(m.mManager.LoadResources("g"));
    EXPECT_EQ(m.Error(), "Failed to load sound: missing.wav");
    // From now on the host has no sound id to give. The file is still missing, yet the message
    // changes, so the id is asked for before the file is tried.
    m.mHost.mSounds.mFreeIds = false;
    EXPECT_FALSE(m.mManager.LoadResources("g"));
    EXPECT_EQ(m.Error(), "Out of free sound ids");
}

TEST(ResourceManagerTest, FontsFromDescriptorsReferencesAndSystemFaces)
{
    // Each group covers one way to make a font. "g" has a descriptor, a copy of it and a system
    // face. In "late" the font "early" refers to one declared after it, "bad" names a missing
    // descriptor, and "badimage" names a missing picture.
    Manifest m("<Resources id=\"g\"><Font id=\"main\" path=\"" + FontFixture() +
               "\" tags=\"a, b\" scale=\"2\" purgebits=\"true\"/>"
               "<Font id=\"copy\" path=\"!ref:main\" tags=\"c\" scale=\"0.5\" purgebits=\"false\"/>"
               "<Font id=\"sys\" path=\"!sys:Arial\" size=\"10\" shadow=\"1,1\"/></Resources>"
               "<Resources id=\"late\"><Font id=\"early\" path=\"!ref:later\"/><Font id=\"later\" path=\"!ref:main\"/>"
               "</Resources><Resources id=\"bad\"><Font id=\"nodesc\" path=\"nothing.txt\"/></Resources>"
               "<Resources id=\"badimage\"><Font id=\"pic\" path=\"x.txt\" image=\"nothing\"/></Resources>");
    ASSERT_TRUE(m.mParsed) << m.Error();
    ASSERT_TRUE(m.mManager.LoadResources("g")) << m.Error();
    // The cast gives null for any other kind of font, so it also checks that a descriptor produced
    // an image font.
    auto* main = dynamic_cast<ImageFont*>(m.mManager.GetFontThrow("main"));
    ASSERT_NE(main, nullptr);
    // The tag list "a, b" is split at the comma, the space is dropped, and tags are compared
    // without regard to case.
    EXPECT_TRUE(main->HasTag("A"));
    EXPECT_TRUE(main->HasTag("B"));
    // A "!ref:" font is an object of its own, which is what lets the two differ in scale, tags and
    // purging below.
    EXPECT_NE(m.mManager.GetFontThrow("copy"), main);
    EXPECT_FLOAT_EQ(main->mScale, 2.0f);
    EXPECT_TRUE(main->mPurgeLayerBits);
    // A copy is an image font of its own record's scale, tags and purge
    // setting; the font it copies keeps its own.
    auto* copy = dynamic_cast<ImageFont*>(m.mManager.GetFontThrow("copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->mScale, 0.5f);
    EXPECT_TRUE(copy->HasTag("A")) << "copied with the font";
    EXPECT_TRUE(copy->HasTag("C"));
    EXPECT_TRUE(copy->mLayersPrepared);
    EXPECT_FALSE(copy->mPurgeLayerBits);
    // Tags go one way: the copy inherits "a" and adds "c", and the font it was made from must not
    // gain "c".
    EXPECT_FALSE(main->HasTag("C"));
    EXPECT_FLOAT_EQ(main->mScale, 2.0f);
    EXPECT_NE(dynamic_cast<SysFont*>(m.mManager.GetFontThrow("sys")), nullptr);
    // Fonts load in the order they are declared. "later" has no font yet when "early" asks for it,
    // so the reference fails although the id is declared.
    EXPECT_FALSE(m.mManager.LoadResources("late"));
    EXPECT_EQ(m.Error(), "Ref font not found: later");
    EXPECT_FALSE(m.mManager.LoadResources("bad"));
    EXPECT_EQ(m.Error(), "Failed to load font: nothing.txt");
    EXPECT_FALSE(m.mManager.LoadResources("badimage"));
    // The message names the picture and not the descriptor "x.txt", so this failure is told apart
    // from the one above.
    EXPECT_EQ(m.Error(), "Failed to load image: nothing");
}

// What a plan lists: the file names and alpha settings the loads will ask
// for, in load order.
std::vector<std::string> Described(const std::vector<ImageRequest>& requests)
{
    // Each request becomes "file|alpha file|COLSxROWS|look", with columns before rows. An empty
    // alpha name leaves two bars side by side, as in "tiny||1x1|nolook".
    std::vector<std::string> out;
    for (const ImageRequest& r : requests)
        out.push_back(r.mFileName + "|" + r.mAlphaFileName + "|" + std::to_string(r.mAlphaGridCols) + "x" +
                      std::to_string(r.mAlphaGridRows) + (r.mLookForAlphaImage ? "|look" : "|nolook"));
    return out;
}

TEST(ResourceManagerTest, APlanListsTheImageLoadsOfTheGroupsInOrder)
{
    // Group "a" mixes what a plan must leave out (program and empty images, sounds, system fonts)
    // with what it must list: an image file and a font's own picture.
    const std::string body =
        R"~(<SetDefaults path="$(fx)"/><Resources id="a"><Image id="t" path="tiny" flags="noalpha"/>)~"
        R"(<Image id="prog" path="!program"/><Image id="none" path="!empty"/><Sound id="s" path="tiny.wav"/>)"
        R"(<Font id="f" path="x.txt" image="fontpic"/><Font id="sys" path="!sys:Arial" size="10"/></Resources>)"
        R"(<Resources id="b"><Image id="o" path="opaque" alphaimage="tiny"/>)"
        R"(<Image id="grid" path="opaque" alphagrid="tiny" rows="2" cols="3"/></Resources>)";
    Manifest m(body);
    ASSERT_TRUE(m.mParsed) << m.Error();
    const std::string fx = KovaTest::ResourceFixtureDir();
    // The order follows the request, so group "b" comes first although it is declared last.
    // rows="2" cols="3" shows as 3x2 for the alpha grid, and an alpha image without a grid is 1x1.
    // "fontpic" has no folder in front because the default path is not applied to a font's image.
    const std::vector<std::string> expected = {
        fx + "opaque|" + fx + "tiny|1x1|look",
        fx + "opaque|" + fx + "tiny|3x2|look",
        fx + "tiny||1x1|nolook",
        "fontpic||1x1|look",
    };
    // The unknown group "missing" adds nothing and does not spoil the rest of the plan.
    EXPECT_EQ(Described(m.mManager.PlanImageRequests({"b", "a", "missing"})), expected);
    // A descriptor's layer pictures are named beside it; copies and
    // missing descriptors name none.
    Manifest fonts("<Resources id=\"c\"><Font id=\"desc\" path=\"" + FontFixture() +
                   R"("/><Font id="copy" path="!ref:desc"/><Font id="nodesc" path="nothing.txt"/></Resources>)");
    ASSERT_TRUE(fonts.mParsed) << fonts.Error();
    // The picture has the descriptor's name and folder with the extension changed to .png, and
    // that name is expected as the single request.
    const std::string fontPicture = std::filesystem::path(FontFixture()).replace_extension(".png").string();
    EXPECT_EQ(Described(fonts.mManager.PlanImageRequests({"c"})), std::vector<std::string>{fontPicture + "||1x1|look"});
    // A manager of its own reads the same plan from the manifest file.
    XMLAttrMap subs;
    // This form does not use the manager made above, so the value of $(fx) has to be handed to it;
    // without it the paths would lose their folder.
    subs["fx"] = fx;
    EXPECT_EQ(Described(ResourceManager::PlanImageRequests(m.mPath, {"b", "a"}, subs)), expected);
    // A manifest that cannot be read gives an empty plan and no exception.
    EXPECT_TRUE(ResourceManager::PlanImageRequests(m.mPath + ".gone", {"a"}, subs).empty());
    // Loaded records need no load.
    m.mManager.StartLoadResources("a");
    // One step loads "t", the first record. The plan then shrinks to the font picture that is
    // still to come.
    ASSERT_TRUE(m.mManager.LoadNextResource()) << m.Error();
    EXPECT_EQ(Described(m.mManager.PlanImageRequests({"a"})), std::vector<std::string>{"fontpic||1x1|look"});
}

TEST(ResourceManagerTest, DeleteResourcesReleasesAndKeepsTheRecords)
{
    Manifest m(R"~(<SetDefaults path="$(fx)"/><Resources id="a"><Image id="i" path="tiny"/></Resources>)~"
               R"(<Resources id="b"><Sound id="s" path="snd"/></Resources>)");
    ASSERT_TRUE(m.mManager.LoadResources("a"));
    ASSERT_TRUE(m.mManager.LoadResources("b"));
    // An empty name releases the resources of every group but leaves the groups marked as loaded,
    // as the check on "a" shows.
    m.mManager.DeleteResources("");
    EXPECT_TRUE(m.mManager.GetImage("i").IsEmpty());
    EXPECT_EQ(m.mManager.GetSound("s"), -1);
    // The sound must also be given back to the host, not just forgotten by its record.
    EXPECT_TRUE(m.mHost.mSounds.mLive.empty());
    EXPECT_TRUE(m.mManager.IsGroupLoaded("a"));
    // Naming a group, in any case, clears its loaded mark as well, and "b" keeps its own.
    m.mManager.DeleteResources("A");
    EXPECT_FALSE(m.mManager.IsGroupLoaded("a"));
    EXPECT_TRUE(m.mManager.IsGroupLoaded("b"));
    // An unknown name must pass without effect.
    m.mManager.DeleteResources("no such group");
    // The records survived the release, so the group can be loaded again without another parse.
    EXPECT_TRUE(m.mManager.LoadResources("a"));
    EXPECT_FALSE(m.mManager.GetImage("i").IsEmpty());
}

// Image of a loaded record, as the software image the manager set up.
MemoryImage* LoadedImage(const Manifest& m, const std::string& id)
{
    // Gives null both when the record holds no image and when the image is of another kind, so
    // callers check the result before using it.
    return dynamic_cast<MemoryImage*>(m.mManager.GetImage(id).GetImage());
}

TEST(ResourceManagerTest, GroupImageReleaseMatchesTheGroupExactlyAndPurgeDropsThePixels)
{
    Manifest m(R"~(<SetDefaults path="$(fx)"/><Resources id="a"><Image id="i" path="tiny"/></Resources>)~"
               R"~(<Resources id="b"><Image id="j" path="opaque"/></Resources>)~");
    ASSERT_TRUE(m.mManager.LoadResources("a"));
    ASSERT_TRUE(m.mManager.LoadResources("b"));
    // The pointers are kept through the whole test: releasing and purging change what an image
    // holds but do not replace the image object.
    MemoryImage* i = LoadedImage(m, "i");
    MemoryImage* j = LoadedImage(m, "j");
    ASSERT_TRUE(i && j);
    // The baseline is taken before GetAlphaRuns is called. Building the runs raises the memory
    // use, and that difference is how the releases below are observed.
    const int plainI = i->GetMemoryUsage();
    const int plainJ = j->GetMemoryUsage();
    ASSERT_NE(i->GetAlphaRuns(), nullptr);
    ASSERT_NE(j->GetAlphaRuns(), nullptr);
    ASSERT_GT(i->GetMemoryUsage(), plainI);

    m.mManager.ReleaseGroupImageTextures("A"); // the group name must match exactly
    EXPECT_GT(i->GetMemoryUsage(), plainI);
    // Only the image in "a" falls back to its baseline; the one in "b" keeps its runs.
    m.mManager.ReleaseGroupImageTextures("a");
    EXPECT_EQ(i->GetMemoryUsage(), plainI);
    EXPECT_GT(j->GetMemoryUsage(), plainJ);
    // An empty name takes in every group.
    m.mManager.ReleaseGroupImageTextures("");
    EXPECT_EQ(j->GetMemoryUsage(), plainJ);
    // The release gives up derived data and leaves the pixels, in contrast to the purge that
    // follows.
    EXPECT_TRUE(i->HasData());

    m.mManager.PurgeGroupImages("b");
    EXPECT_TRUE(i->HasData());
    EXPECT_FALSE(j->HasData());
    // A purged image is still the record's and reads its file again on use.
    EXPECT_NE(j->GetBits(), nullptr);
}

TEST(ResourceManagerTest, DumpCurrentGroupListsTheRecordsAndMarksTheLoader)
{
    // One record for each branch of the dump: image, program image, sound and font. The font's
    // reference leads nowhere, which does no harm because the font is not loaded here.
    Manifest m(R"~(<Resources id="g"><Image id="i" path="!empty"/><Image id="p" path="!program"/>)~"
               R"(<Sound id="s" path="!empty"/><Font id="f" path="!ref:nothing"/></Resources>)");
    ASSERT_TRUE(m.mParsed) << m.Error();
    // The parse leaves the last section current, its loader at the first record.
    std::string parsed;
    m.mManager.DumpCurrentGroup(parsed);
    // The text is cut where the second record begins, so this checks just the heading and the
    // first record with the loader's marker after it.
    EXPECT_EQ(parsed.substr(0, parsed.find("p: ")), "About to dump 4 elements from current res group name g\r\n"
                                                    "i: !empty\r\n     res is an image\r\n"
                                                    "iterator has reached mCurResGroupItr\r\n");
    // With no section parsed there is no current group: the name is empty and the count is 0, but
    // the closing line is still printed.
    Manifest empty("");
    ASSERT_TRUE(empty.mParsed) << empty.Error();
    std::string none;
    empty.mManager.DumpCurrentGroup(none);
    EXPECT_EQ(none, "About to dump 0 elements from current res group name \r\nDone dumping resources\r\n");

    m.mManager.StartLoadResources("g");
    // The one step takes "i" and leaves the loader at "p", so the marker moves from the first
    // record to the second.
    ASSERT_TRUE(m.mManager.LoadNextResource()); // loads i; the loader stands at p
    std::string out;
    m.mManager.DumpCurrentGroup(out);
    EXPECT_EQ(out, "About to dump 4 elements from current res group name g\r\n"
                   "i: !empty\r\n     res is an image\r\n"
                   "p: !program\r\n     res is from program\r\niterator has reached mCurResGroupItr\r\n"
                   "s: !empty\r\n     res is a sound\r\n"
                   "f: !ref:nothing\r\n     res is a font\r\n"
                   "Done dumping resources\r\n");
}

TEST(ResourceManagerTest, ReplaceAndLoadOnDemand)
{
    Manifest m(
        R"~(<SetDefaults path="$(fx)"/><Resources id="g"><Image id="i" path="tiny"/>)~"
        R"(<Image id="p" path="!program"/><Sound id="s" path="snd"/><Font id="f" path="!program"/></Resources>)");
    // Nothing has been loaded before this call, so the image is fetched by the request itself.
    ASSERT_NE(m.mManager.LoadImageRef("i").GetImage(), nullptr);
    // There is no file to fetch for a program image, and the result is an empty handle just as for
    // an undeclared id.
    EXPECT_TRUE(m.mManager.LoadImageRef("p").IsEmpty());
    EXPECT_TRUE(m.mManager.LoadImageRef("undeclared").IsEmpty());
    EXPECT_EQ(m.mManager.LoadSound("s"), 1);
    // The test does not delete this image; after ReplaceImage it is reached through the record
    // "p".
    auto* made = new MemoryImage();
    EXPECT_TRUE(m.mManager.ReplaceImage("p", made));
    EXPECT_EQ(m.mManager.GetImageThrow("p").GetImage(), made);
    // An undeclared id is refused. A null pointer is passed so that no object is left without an
    // owner.
    EXPECT_FALSE(m.mManager.ReplaceImage("undeclared", nullptr));
    // Called without an image, it empties the record and still reports success because the id is
    // declared.
    EXPECT_TRUE(m.mManager.ReplaceImage("p"));
    EXPECT_TRUE(m.mManager.GetImage("p").IsEmpty());
    // The given id is stored as it is, and GetSound then returns 42 in place of the id 1 from the
    // load.
    EXPECT_TRUE(m.mManager.ReplaceSound("s", 42));
    EXPECT_EQ(m.mManager.GetSound("s"), 42);
    EXPECT_TRUE(m.mManager.ReplaceFont("f", new SysFont("x", 3)));
    // "f" is a program font, so this result can come from nothing but the replacement above.
    EXPECT_NE(m.mManager.LoadFont("f"), nullptr);
}

TEST(ResourceManagerTest, ReparseChangesRecordsInPlace)
{
    Manifest m(
        R"~(<SetDefaults path="$(fx)"/><Resources id="g"><Image id="i" path="tiny" rows="2"/><Image id="j" path="opaque"/></Resources>)~");
    ASSERT_TRUE(m.mManager.LoadResources("g"));
    Image* before = m.mManager.GetImage("i").GetImage();
    // Same file path as before. "i" loses its rows attribute and gains reload, "j" is gone, and
    // "new" is added.
    m.Write(R"~(<SetDefaults path="$(fx)"/><Resources id="g"><Image id="i" path="tiny" reload="true"/>)~"
            R"(<Image id="new" path="opaque"/></Resources>)");
    // An empty path makes the manager read the file it parsed last.
    ASSERT_TRUE(m.mManager.ReparseResourcesFile(""));
    // The record is updated where it stands, so its loaded image is the same object and pointers
    // held elsewhere stay good.
    EXPECT_EQ(m.mManager.GetImage("i").GetImage(), before);
    // An attribute that is no longer written goes back to its default: 2 rows become 1.
    EXPECT_EQ(m.ImageRecord("i")->mRows, 1);
    EXPECT_TRUE(m.ImageRecord("i")->mReload);
    const auto& group = *m.mManager.FindGroup("g");
    // A record missing from the new manifest is not removed, so "j" keeps its place at index 1 and
    // "new" is appended at index 2.
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0]->mId, "i");
    EXPECT_EQ(group[2]->mId, "new");
    // Outside a reparse a second declaration is still an error.
    EXPECT_FALSE(m.mManager.ParseResourcesFile(m.mPath));
}

TEST(ResourceManagerTest, ReloadPutsPlaceholdersForVanishedFiles)
{
    Kova::Test::TempFolder data;
    // The test works on copies because it deletes two of them later, and the shared fixtures must
    // stay as they are.
    std::filesystem::copy_file(KovaTest::ResourceFixtureDir() + "tiny.png", data / "a.png");
    std::filesystem::copy_file(KovaTest::ResourceFixtureDir() + "tiny.png", data / "grid.png");
    std::filesystem::copy_file(KovaTest::ResourceFixtureDir() + "tiny.png", data / "keep.png");
    // reload is set as a default, so it holds for every record after it. The path is cleared
    // before the font because FontFixture() already gives the full path.
    Manifest m("<SetDefaults path=\"" + data.Path() +
               "\" reload=\"true\"/><Resources id=\"g\">"
               "<Image id=\"a\" path=\"a\"/><Image id=\"grid\" path=\"grid\" cols=\"3\" rows=\"2\"/>"
               "<Image id=\"keep\" path=\"keep\"/><Sound id=\"s\" path=\"snd\"/>"
               "<SetDefaults path=\"\"/><Font id=\"f\" path=\"" +
               FontFixture() + "\"/></Resources>");
    ASSERT_TRUE(m.mManager.LoadResources("g")) << m.Error();
    // The images are in memory by now, so the missing files are noticed at the reload and not
    // before.
    std::filesystem::remove(data / "a.png");
    std::filesystem::remove(data / "grid.png");
    // Forgets the first load, so the list checked below holds just what the reload asked for.
    m.mHost.mSounds.mLoads.clear();
    // Missing files do not make the reload fail. It returns true and lists them in the error text,
    // one id per line.
    EXPECT_TRUE(m.mManager.ReloadResources(false));
    EXPECT_EQ(m.mHost.mPurges, 1);
    EXPECT_EQ(m.Error(), "Failed to load resources:\r\n\r\na\r\ngrid\r\n");
    Image* a = m.mManager.GetImage("a").GetImage();
    ASSERT_NE(a, nullptr);
    // An image without a grid gets a placeholder 10 pixels wide in place of its old picture.
    EXPECT_EQ(a->mWidth, 10);
    Image* grid = m.mManager.GetImage("grid").GetImage();
    ASSERT_NE(grid, nullptr);
    // The placeholder for a grid image is as wide as its number of columns and keeps the 3 by 2
    // layout, so code that picks cells by row and column goes on working.
    EXPECT_EQ(grid->mWidth, 3);
    EXPECT_EQ(grid->mNumCols, 3);
    EXPECT_EQ(grid->mNumRows, 2);
    // The file that is still there is read again, and its real width of 2 shows that it got no
    // placeholder.
    EXPECT_EQ(m.mManager.GetImage("keep").GetImage()->mWidth, 2);
    EXPECT_EQ(m.mHost.mSounds.mLoads, std::vector<std::string>{data.Path() + "/snd"});
    EXPECT_NE(m.mManager.GetFont("f"), nullptr);
}

TEST(ResourceManagerTest, AFailedSoundReloadLeavesMinusTwo)
{
    Kova::Test::TempFolder data;
    Manifest m(R"(<Resources id="g"><Sound id="s" path="snd" reload="true"/></Resources>)");
    ASSERT_TRUE(m.mManager.LoadResources("g"));
    // Points the sound at a file that fails to load. The reload has to read the manifest again to
    // see the new path.
    m.Write(R"(<Resources id="g"><Sound id="s" path="missing" reload="true"/></Resources>)");
    EXPECT_TRUE(m.mManager.ReloadResources(false));
    // The record ends as an empty sound and not as -1, so it counts as loaded and the throwing
    // lookup would return it.
    EXPECT_EQ(m.mManager.GetSound("s"), SoundRes::kEmpty);
    // The list names the resource id "s", not the path "missing".
    EXPECT_EQ(m.Error(), "Failed to load resources:\r\n\r\ns\r\n");
}

TEST(ResourceManagerTest, AReloadWithABrokenManifestFails)
{
    Manifest m(R"(<Resources id="g"><Sound id="s" path="snd"/></Resources>)");
    // The wrong root element makes the parse itself fail. Unlike a missing file, which is just
    // listed, this makes the whole reload return false.
    m.Write("<Broken>", false);
    EXPECT_FALSE(m.mManager.ReloadResources(true));
}

} // namespace
