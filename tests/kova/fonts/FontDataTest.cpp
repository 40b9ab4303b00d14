// Descriptor commands of FontData: effects, error texts and limits.

#include <gtest/gtest.h>

#include <thread>

#include "FontTestHost.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

namespace Kova {
namespace {

using FontTest::TestHost;

// The message of an error box without the header and the location.
std::string MessageOf(const std::string& box)
{
    size_t start = box.find("\r\n");
    start = start == std::string::npos ? 0 : start + 2;
    const size_t end = box.find(" on Line ", start);
    return box.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Holds a loaded font together with what its loading reported. mMessages has the trimmed texts in
// the order they were shown and stays empty when loading ran without a host.
struct Loaded {
    TestHost mHost; // outlives the data, then frees its images
    std::unique_ptr<FontData> mData = std::make_unique<FontData>();
    std::vector<std::string> mMessages;
};

// Loads descriptor text (an 8 x 8 picture "pic.png" is beside it).
std::unique_ptr<Loaded> LoadDescriptor(const std::string& text, bool withHost = true)
{
    // A running number gives each call its own folder, so a test that loads two descriptors does
    // not mix their files.
    static int serial = 0;
    const std::string folder = FontTest::MakeTempFolder("desc" + std::to_string(serial++));
    FontTest::WriteTextFile(folder + "font.txt", text);
    ImageLib::Image png(new uint32_t[65](), 8, 8, true); // opaque white 8 x 8
    for (int i = 0; i < 64; ++i)
        png.mBits[i] = 0xFFFFFFFF;
    EXPECT_TRUE(WritePngImage(folder + "pic.png", png));
    auto loaded = std::make_unique<Loaded>();
    (void)loaded->mData->Load(withHost ? &loaded->mHost : nullptr, folder + "font.txt");
    // The result of Load is dropped on purpose. Tests look at mInitialized and at these messages
    // instead.
    for (const std::string& box : loaded->mHost.mErrors)
        loaded->mMessages.push_back(MessageOf(box));
    return loaded;
}

// Finds a layer or records a failure. In that case it returns a shared empty layer, so the test
// can go on to its other checks without following a null pointer.
FontLayer& Layer(Loaded& l, const char* name)
{
    FontLayer* layer = l.mData->FindLayer(name);
    EXPECT_NE(layer, nullptr) << name;
    static FontLayer none(nullptr, "");
    return layer ? *layer : none;
}

TEST(FontData, FreshCharMapMapsNbspAndOne)
{
    FontData data;
    for (int i = 0; i < 256; ++i) {
        // Two entries differ from the identity: 160, the no-break space, maps to the space 32, and
        // 1 maps to the hyphen 45.
        const int expected = i == 160 ? 32 : i == 1 ? 45 : i;
        EXPECT_EQ(data.MapChar(uint16_t(i)), expected) << i;
    }
    // Characters beyond the 256-entry map come back unchanged.
    EXPECT_EQ(data.MapChar(300), 300);
}

// Each bad descriptor and the messages it shows, in order.
struct BadCase {
    const char* mName;
    const char* mText;
    // The full list is compared, so an extra, missing or reordered message fails the case.
    std::vector<std::string> mMessages;
};

class BadDescriptor : public testing::TestWithParam<BadCase> {};

// These errors are fatal: besides showing its messages, the load must leave the font
// uninitialised.
TEST_P(BadDescriptor, ShowsItsMessages)
{
    auto l = LoadDescriptor(GetParam().mText);
    EXPECT_FALSE(l->mData->mInitialized);
    EXPECT_EQ(l->mMessages, GetParam().mMessages);
}

// Some mistakes show two messages, the specific one first and then the general "Invalid Paramater
// Type" of the command that could not use the value. In OutOfBounds the second rect starts at x =
// 1 and is 8 wide, so it ends at 9 on a picture 8 wide, while the first one just fits.
// HugeSpacingMult would need 3 * 9999999999, far above the int limit of 2147483647.
const BadCase kBadCases[] = {
    {"Unknown", "CreateLayer Main; NoSuchCommand 1;", {"Unknown Command"}},
    {"ParamCount", "CreateLayer Main Extra;", {"Invalid Number of Parameters"}},
    {"UndefinedLayer", "LayerSetAscent Main 10;", {"Undefined Layer", "Invalid Paramater Type"}},
    {"BadInt", "CreateLayer Main; LayerSetAscent MAIN ten;", {"Invalid Paramater Type"}},
    {"DrawMode", "CreateLayer Main; LayerSetDrawMode Main 2;", {"Invalid Paramater Type"}},
    {"Mismatch", "SetCharMap (\"a\" \"b\") (\"x\");", {"List Size Mismatch"}},
    {"WrongLength", "SetCharMap (\"ab\" \"c\") (\"x\" \"y\");", {"Invalid Paramater Type"}},
    {"NoImage", "CreateLayer Main; LayerSetImageMap Main (\"a\") ((0 0 1 1));", {"Layer image not set"}},
    {"OutOfBounds",
     "CreateLayer Main; LayerSetImage Main pic.png; LayerSetImageMap Main (\"a\" \"b\") ((0 0 8 8) (1 0 8 8));",
     {"Image rectangle out of bounds"}},
    {"MissingImage", "CreateLayer Main; LayerSetImage Main nothere.png;", {"Failed to Load Image"}},
    {"BadKern", "CreateLayer Main; LayerSetKerningPairs2 Main (\"AV -2\" \"AW x\");", {"InvalidKern: AW x"}},
    {"Deref",
     "CreateLayer Main; LayerSetCharWidths Main (\"a\" Nothing) (1 2);",
     {"Unable to Dereference \"Nothing\"", "Invalid Paramater Type"}},
    {"LiteralDefine", "Define 12 (1);", {"Invalid Paramater Type"}},
    {"ColorList", "CreateLayer Main; LayerSetColorMult Main (1 1 1);", {"Invalid Paramater Type"}},
    {"OffsetSize", "CreateLayer Main; LayerSetOffset Main (1 2 3);", {"Invalid Paramater Type"}},
    {"ListAsName", "CreateLayer (Main);", {"Invalid Paramater Type"}},
    {"Unterminated", "CreateLayer (Main;", {"Unterminated List"}},
    // Factors that take a width past int's range are refused, not converted.
    {"HugeSpacingMult",
     "CreateLayer Main; LayerSetCharWidths Main (\"a\") (3); LayerSetSpacingMult Main 9999999999;",
     {"Invalid Paramater Type"}},
    {"HugeSpacingAdd",
     "CreateLayer Main; LayerSetCharWidths Main (\"a\") (3); LayerSetSpacingAdd Main -9999999999;",
     {"Invalid Paramater Type"}},
};

// mName becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Fixtures, BadDescriptor, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.mName; });

TEST(FontData, ErrorBoxNamesFileLineAndCommand)
{
    auto l = LoadDescriptor("CreateLayer Main;\n\nLayerSetAscent Main x;\n");
    ASSERT_EQ(l->mHost.mErrors.size(), 1u);
    const std::string& box = l->mHost.mErrors[0];
    EXPECT_EQ(box.rfind("Font Descriptor Error in ", 0), 0u);
    EXPECT_NE(box.find("font.txt\r\nInvalid Paramater Type on Line 3:\r\n\r\nLayerSetAscent Main x"), std::string::npos)
        << box;
}

// With no host there are no images, so a missing picture is not an error and its name is just
// stored. LayerSetImageMap is skipped before its parameters are examined; the four loose numbers
// would not pass as lists.
TEST(FontData, WithoutHostErrorsAreSilentAndImageMapIsIgnored)
{
    auto l = LoadDescriptor("CreateLayer Main; LayerSetImage Main nothere.png; LayerSetImageMap Main 1 2 3 4;", false);
    EXPECT_TRUE(l->mData->mInitialized);
    EXPECT_EQ(Layer(*l, "MAIN").mImageFileName, "nothere.png");
}

// A repeated name, compared without regard to case, is reported but does not stop the load. The
// second layer is still added, and later commands reach the first one because the search finds it
// before the other.
TEST(FontData, LayerAlreadyExistsKeepsLoadingWithBothLayers)
{
    auto l = LoadDescriptor("CreateLayer Main; CreateLayer main; LayerSetAscent Main 4;");
    EXPECT_TRUE(l->mData->mInitialized);
    EXPECT_EQ(l->mMessages, std::vector<std::string>{"Layer Already Exists"});
    ASSERT_EQ(l->mData->mFontLayerList.size(), 2u);
    EXPECT_EQ(l->mData->mFontLayerList.front().mAscent, 4);
    EXPECT_EQ(l->mData->mFontLayerList.back().mAscent, 0);
}

TEST(FontData, CommandEffects)
{
    // Command and layer names are matched without regard to case, and integers may be written in
    // hex.
    auto l = LoadDescriptor("createlayer Main;\n"
                            "layersetascent MAIN 0x10;\n"
                            "LayerSetDrawMode Main 1;\n"
                            "SetDefaultPointSize 12;\n"
                            "SetCharMap2 (\"xy\");\n"
                            "LayerSetCharWidths Main (\"a\" \"b\") (3 -3);\n"
                            "LayerSetSpacingMult Main 1.5;\n"
                            "LayerSetKerningPairs Main (\"AV\") (300);\n"
                            "LayerSetColorAdd Main 0x102030;\n"
                            "LayerSetColorMult Main (1 0.5 0 1);\n"
                            "LayerSetOffset Main (1 2); LayerAddOffset Main (10 20);\n"
                            "LayerRequireTags Main (\"bold\"); LayerExcludeTags Main (\"thin\");\n"
                            "LayerSetCharOrders Main (\"a\") (200);\n");
    ASSERT_TRUE(l->mData->mInitialized) << (l->mMessages.empty() ? "" : l->mMessages[0]);
    FontLayer& main = Layer(*l, "MAIN");
    EXPECT_EQ(main.mAscent, 16);
    EXPECT_EQ(main.mDrawMode, 1);
    EXPECT_EQ(l->mData->mDefaultPointSize, 12);
    EXPECT_EQ(l->mData->mCharMap['x'], 'y');
    // Halves round upwards: 3 * 1.5 = 4.5 becomes 5, while -3 * 1.5 = -4.5 becomes -4.
    EXPECT_EQ(main.GetCharData('a').mWidth, 5);
    EXPECT_EQ(main.GetCharData('b').mWidth, -4);
    // Kerning offsets are kept in signed 8 bits, so 300 wraps to 300 - 256 = 44. The value sits on
    // the second glyph of the pair and is looked up by the first.
    EXPECT_EQ(main.GetCharData('V').GetKerningOffset('A'), 44);
    EXPECT_EQ(main.GetCharData('V').GetKerningOffset('B'), 0);
    // A colour given as one number supplies red, green and blue. Alpha is 0 here.
    EXPECT_EQ(main.mColorAdd, Color(0x10, 0x20, 0x30, 0));
    // Fractions are scaled by 255 and cut off: 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(main.mColorMult, Color(255, 127, 0, 255));
    // LayerAddOffset adds to what LayerSetOffset stored: 1 + 10 and 2 + 20.
    EXPECT_EQ(main.mOffset.mX, 11);
    EXPECT_EQ(main.mOffset.mY, 22);
    // Tags are stored in upper case.
    EXPECT_EQ(main.mRequiredTags, std::vector<std::string>{"BOLD"});
    EXPECT_EQ(main.mExcludedTags, std::vector<std::string>{"THIN"});
    // The order is a signed 8-bit value as well: 200 - 256 = -56.
    EXPECT_EQ(main.GetCharData('a').mOrder, -56);
}

// 30000 * 100000000 is 3 * 10^12, which does not fit an int. The command fails as a whole, and the
// width is neither clamped nor wrapped.
TEST(FontData, RefusedSpacingLeavesEveryWidthAsItWas)
{
    auto l = LoadDescriptor("CreateLayer Main; LayerSetCharWidths Main (\"a\" \"b\") (0 30000);"
                            "LayerSetSpacingMult Main 100000000;");
    EXPECT_FALSE(l->mData->mInitialized);
    FontLayer& main = Layer(*l, "MAIN");
    EXPECT_EQ(main.GetCharData('a').mWidth, 0);
    EXPECT_EQ(main.GetCharData('b').mWidth, 30000);
}

// Colour channels given as fractions: huge and endless numbers clamp to
// the channel's range instead of overflowing the conversion.
TEST(FontData, ColourChannelsClampToTheirRange)
{
    // 400 nines exceed the largest double, so this covers a number that has no finite value at
    // all.
    const std::string endless(400, '9');
    auto l = LoadDescriptor("CreateLayer Main; LayerSetColorAdd Main (888888888 0.5 -3 " + endless +
                            "); LayerSetColorMult Main (-" + endless + " 1.5 0.25 1);");
    ASSERT_TRUE(l->mData->mInitialized) << (l->mMessages.empty() ? "" : l->mMessages[0]);
    FontLayer& main = Layer(*l, "MAIN");
    // The channels run 888888888 to 255, 0.5 to 127, -3 to 0 and the endless number to 255.
    EXPECT_EQ(main.mColorAdd, Color(255, 127, 0, 255));
    // The negative endless number stops at 0 and 1.5 at 255; 0.25 * 255 = 63.75 is cut off to 63.
    EXPECT_EQ(main.mColorMult, Color(0, 255, 63, 255));
}

TEST(FontData, SpacingAddLeavesEmptyGlyphsAlone)
{
    auto l = LoadDescriptor(
        "CreateLayer Main; LayerSetCharWidths Main (\"a\" \"b\") (3 0); LayerSetSpacingAdd Main 0.7;");
    FontLayer& main = Layer(*l, "MAIN");
    // Adding drops the fraction, 3.7 to 3, unlike the rounding of LayerSetSpacingMult. A width of
    // 0 is skipped, so an empty glyph does not gain space.
    EXPECT_EQ(main.GetCharData('a').mWidth, 3);
    EXPECT_EQ(main.GetCharData('b').mWidth, 0);
}

TEST(FontData, DefinesAndSpanRects)
{
    // "Define Same Same" refers to itself and must end as the plain word instead of expanding
    // without end. The span list starts from the rect (0 4 99 10) and places one rect per width: x
    // = 0 with width 5, then x = 5 with width 7. The 99 is replaced, while y = 4 and height 10 are
    // kept.
    auto l = LoadDescriptor("Define Same Same;\n"
                            "CreateHorzSpanRectList R (0 4 99 10) (5 7);\n"
                            "Define Copy R;\n");
    ASSERT_TRUE(l->mData->mInitialized);
    EXPECT_EQ(DescParser::ElementToText(l->mData->FindDefine("SAME")), DualString("Same"));
    EXPECT_EQ(DescParser::ElementToText(l->mData->FindDefine("r")), DualString("((0, 4, 5, 10), (5, 4, 7, 10))"));
    // Copy holds the expanded list, not the name R. Lookups work in either case.
    EXPECT_EQ(DescParser::ElementToText(l->mData->FindDefine("COPY")), DualString("((0, 4, 5, 10), (5, 4, 7, 10))"));
}

TEST(FontData, ImageMapSetsRectsAndDefaultHeight)
{
    // The rect of 'b' ends exactly at the right and bottom edges of the 8 x 8 picture, 4 + 4 and 0
    // + 8, which is still allowed.
    auto l = LoadDescriptor("CreateLayer Main; LayerSetImage Main pic.png;\n"
                            "LayerSetCharOffsets Main (\"a\") ((0 2));\n"
                            "LayerSetImageMap Main (\"a\" \"b\") ((0 0 4 5) (4 0 4 8));");
    ASSERT_TRUE(l->mData->mInitialized);
    FontLayer& main = Layer(*l, "MAIN");
    EXPECT_EQ(main.GetCharData('b').mImageRect, Rect(4, 0, 4, 8));
    // Taken from the tallest glyph: 'b' needs 8, while 'a' needs 5, or 7 with its y offset of 2.
    EXPECT_EQ(main.mDefaultHeight, 8);
}

// A list of lists converts entry by entry: each bad entry shows its own
// message and is skipped, the good ones around it take effect, and the
// command then fails as an invalid parameter.
TEST(FontData, BadEntriesOfAListOfListsAreSkippedOneByOne)
{
    auto offsets = LoadDescriptor(
        "CreateLayer Main;\n"
        "LayerSetCharOffsets Main (\"a\" \"b\" \"c\" \"d\" \"e\") ((1 2) 5 (3 4) 7 (5 6 \"x\"));");
    // The messages follow the order of the entries, and the general one comes last, once for the
    // whole command.
    EXPECT_EQ(offsets->mMessages,
              (std::vector<std::string>{"Unable to Dereference \"5\"", "Unable to Dereference \"7\"",
                                        "Unable to Dereference \"x\"", "Invalid Paramater Type"}));
    FontLayer& main = Layer(*offsets, "MAIN");
    EXPECT_EQ(main.GetCharData('a').mOffset, Point(1, 2));
    EXPECT_EQ(main.GetCharData('b').mOffset, Point(0, 0)) << "the bad entry is skipped";
    EXPECT_EQ(main.GetCharData('c').mOffset, Point(3, 4));
    EXPECT_EQ(main.GetCharData('e').mOffset, Point(0, 0)) << "the numbers before a bad value are not used";

    auto rects = LoadDescriptor("CreateLayer Main; LayerSetImage Main pic.png;\n"
                                "LayerSetImageMap Main (\"a\" \"b\" \"c\") ((0 0 4 5) (1 2 3 \"x\") (4 0 4 8));");
    EXPECT_EQ(rects->mMessages, (std::vector<std::string>{"Unable to Dereference \"x\"", "Invalid Paramater Type"}));
    FontLayer& mapped = Layer(*rects, "MAIN");
    EXPECT_EQ(mapped.GetCharData('a').mImageRect, Rect(0, 0, 4, 5));
    EXPECT_EQ(mapped.GetCharData('b').mImageRect, Rect()) << "a rect with a word in it is not used";
    EXPECT_EQ(mapped.GetCharData('c').mImageRect, Rect(4, 0, 4, 8));
    // The command fails, yet the default height is still worked out from the rects that were good.
    EXPECT_EQ(mapped.mDefaultHeight, 8);
}

TEST(FontData, WideCharacterSwitchesToSortedTableKeepingEarlierGlyphs)
{
    FontLayer layer(nullptr, "L");
    // Reading a character that has no glyph gives an empty one and needs no check beforehand.
    EXPECT_EQ(layer.GetCharData('q').mWidth, 0);
    layer.GetOrCreateCharData('a').mWidth = 4;
    // This character is too large for the direct table, so the layer changes its storage. 'a' must
    // survive the move.
    layer.GetOrCreateCharData(0x263A).mWidth = 9;
    EXPECT_FALSE(layer.mCharsDirect);
    EXPECT_EQ(layer.GetCharData('a').mWidth, 4);
    EXPECT_EQ(layer.GetCharData(0x263A).mWidth, 9);
    // A missing wide character gives the empty glyph, recognisable by mChar 0, and not its
    // neighbour in the sorted table.
    EXPECT_EQ(layer.GetCharData(0x263B).mChar, 0);
}

// Each step quadruples the definition: without a cap the memory would run out.
TEST(FontData, NestedDefineExpansionIsCapped)
{
    std::string text = "Define X0 (1 2 3 4);\n";
    // X0 has 4 numbers, X1 has 16 and Xn has 4^(n + 1), so X30 would hold 4^31.
    for (int i = 1; i <= 30; ++i) {
        const std::string prev = "X" + std::to_string(i - 1);
        text += "Define X" + std::to_string(i) + " (" + prev + " " + prev + " " + prev + " " + prev + ");\n";
    }
    auto l = LoadDescriptor(text);
    EXPECT_FALSE(l->mData->mInitialized);
    // A single message means that the load stops at the first definition over the cap and does not
    // repeat the error for the later ones.
    ASSERT_EQ(l->mMessages.size(), 1u);
    EXPECT_EQ(l->mMessages[0], "Definition Too Large");
}

TEST(FontData, ReferenceCountIsSafeAcrossThreads)
{
    auto* data = new FontData();
    // A new font starts with a count of 0. This reference keeps the count above 0 while the
    // threads run; without it, a Release in one thread could delete the object under the other.
    data->AddRef();
    auto churn = [data] {
        for (int i = 0; i < 100000; ++i) {
            data->AddRef();
            data->Release();
        }
    };
    std::thread a(churn), b(churn);
    a.join();
    b.join();
    // Both threads must have joined first. A lost update among their 400000 changes would leave
    // another number here.
    EXPECT_EQ(data->mRefCount.load(), 1);
    data->Release();
}

TEST(FontData, DuplicateCopiesLayersAndMap)
{
    auto l = LoadDescriptor("CreateLayer Main; LayerSetCharWidths Main (\"a\") (7);");
    // The copy arrives with one reference that belongs to the caller, so the deleter gives it back
    // with Release instead of calling delete.
    std::unique_ptr<FontData, void (*)(FontData*)> copy(l->mData->Duplicate(), [](FontData* d) { d->Release(); });
    EXPECT_EQ(copy->mRefCount.load(), 1);
    FontLayer* layer = copy->FindLayer("MAIN");
    ASSERT_NE(layer, nullptr);
    // Layers point back to their font. After copying, that pointer must name the new font, or it
    // would dangle once the original is gone.
    EXPECT_EQ(layer->mFontData, copy.get());
    // Changing the copy's glyph must leave the original at 7, which shows that the two do not
    // share glyph data.
    layer->GetOrCreateCharData('a').mWidth = 1;
    EXPECT_EQ(Layer(*l, "MAIN").GetCharData('a').mWidth, 7);
}

} // namespace
} // namespace Kova
