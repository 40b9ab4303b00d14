/*
 * Checks a built data folder against the resource table and gathers each fault as a line in
 * mFailures instead of stopping at the first. CheckFiles walks the table's rows, judges each
 * picture, font and sound by itself, and stores picture hashes, spectra, loudness and
 * low-frequency shares on the way. CheckCopies, CheckSoundPairs and CheckSoundBalance compare
 * those stored results, so they need CheckFiles to have run before them. The item, dish and
 * kitchen checks work on pictures and layouts handed in by the caller, while the manifest, song
 * and XML checks read the folder directly.
 */
#include "DataChecker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "FrameChecks.h"
#include "ItemLook.h"
#include "KovaAppFramework/audio/OggDecoder.h"
#include "KovaAppFramework/audio/WavReader.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "OruLib/xml/XMLNode.h"
#include "OruLib/xml/XMLParser.h"
#include "PictureChecks.h"
#include "SoundMeasure.h"
#include "tools/audiogen/Songs.h"

namespace DataCheck {

namespace {

// Loads font pictures as the application does and keeps the font's complaints.
class CheckFontHost : public Kova::FontHost {
public:
    Kova::SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        return Kova::LoadSharedImage(path, created);
    }
    // Messages pile up in mErrors, each followed by a space; CheckFont quotes them when the font
    // does not load.
    void ShowFontError(const Kova::DualString& text) override { mErrors += text.ToNarrow() + " "; }
    std::string mErrors;
};

// Every printable Latin-1 character: what player names and texts may hold.
Kova::DualString Latin1Sample()
{
    Kova::DualString text;
    // Codes 127 to 159 are control characters and are left out, which leaves 95 characters from 32
    // to 126 and 96 from 160 to 255, 191 in all.
    for (uint32_t code = 32; code <= 255; ++code)
        if (code < 127 || code > 159)
            text.AppendChar(code);
    return text;
}

// Takes a fraction of full scale, not a percentage: 0.005 gives "0.50%".
std::string Percent(double level)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", level * 100);
    return text;
}

// Takes a linear level as Percent does, and leaves the conversion to ToDb.
std::string Db(double level)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dBFS", ToDb(level));
    return text;
}

// Whether a layer of the font draws every character of the text. The font's
// own HasAllChars also counts the empty slots of its direct character table,
// so a glyph counts here only when it moves the pen.
bool DrawsAll(Kova::ImageFont& font, const Kova::DualString& text)
{
    for (int32_t i = 0, n = text.Length(); i < n; ++i) {
        const auto ch = text.CharAt(i);
        if (ch == '\n')
            continue; // a line break is laid out, not drawn
        // A character the font does not know at all ends the test here; those it claims to have
        // must still pass the width test below.
        if (!font.HasAllChars(Kova::DualString(1, ch)))
            return false;
        // One layer with a width above zero is enough. The space is held to the same rule, so a
        // font whose space has no width fails.
        bool found = false;
        for (const Kova::ActiveFontLayer& entry : font.mActiveLayerList)
            found = found || entry.mBaseLayer->GetCharData(uint16_t(ch)).mWidth > 0;
        if (!found)
            return false;
    }
    return true;
}

// Whether a recipe's flag word (loop=1, alert=1) is on, as the sound generator reads it.
bool IsSet(const DataTable::Row& row, const std::string& key)
{
    // A missing word reads as "0", and atof turns text that is no number into 0, so "loop=yes"
    // counts as off; only a number above zero switches a flag on.
    return std::atof(row.Word(key, "0").c_str()) > 0;
}

// What the manifest declares for one id. The group is not an attribute of the element itself but
// comes from the Resources element read last before it.
struct ManifestEntry {
    std::string mGroup, mKind, mPath;
};

} // namespace

bool DecodeSoundFile(const std::string& path, Kova::PcmSound& out, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "missing";
        return false;
    }
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (Kova::LooksLikeOgg(bytes.data(), bytes.size()))
        return Kova::DecodeOgg(bytes.data(), bytes.size(), out, error);
    if (Kova::LooksLikeWav(bytes.data(), bytes.size()))
        return Kova::ReadWav(bytes.data(), bytes.size(), out, error);
    error = "neither Ogg Vorbis nor WAV";
    return false;
}

// Registers the image readers here so that they are in place before CheckImage or CheckFont loads
// a picture.
DataChecker::DataChecker(const DataTable::ResourceTable& table, std::string dataFolder)
    : mTable(table), mFolder(std::move(dataFolder))
{
    Kova::RegisterImageReaders();
}

// Records one line as "file: id: why" and returns, so checking goes on; a caller that cannot
// continue must return by itself. Callers pass "-" as the id when the fault belongs to the file as
// a whole.
void DataChecker::Fail(const std::string& file, const std::string& id, const std::string& why)
{
    mFailures.push_back(file + ": " + id + ": " + why);
}

// Works in two passes: the first gathers the declared ids with their order, the second walks the
// table and compares group, kind, path and position. Both passes are needed because a row may be
// declared anywhere in the file.
void DataChecker::CheckManifest()
{
    const std::string name = "properties/resources.xml";
    Kova::XMLParser parser;
    if (!parser.OpenXmlFile(mFolder + "/" + name, false)) {
        Fail(name, "-", "cannot be opened");
        return;
    }
    std::map<std::string, ManifestEntry> entries;
    std::vector<std::string> order;
    std::string group;
    Kova::XMLNode node;
    while (parser.NextElement(node)) {
        if (node.mType != Kova::XML_START)
            continue;
        const std::string element = node.mValue.ToNarrow();
        // The group holds for the elements that follow until the next Resources element replaces
        // it.
        if (element == "Resources")
            group = node.GetAttr("id");
        else if (element == "Image" || element == "Font" || element == "Sound") {
            const std::string id = node.GetAttr("id");
            // emplace keeps the first declaration, so the table is compared with that one. The
            // repeated id still enters the order list, where it shifts the positions after it and
            // adds to the final count.
            if (!entries.emplace(id, ManifestEntry{group, element, node.GetAttr("path")}).second)
                Fail(name, id, "declared twice");
            order.push_back(id);
        }
    }
    // The loop above ends both at the end of the file and on a parse error, and only this call
    // tells them apart. What was read before the error is still compared below.
    if (parser.HasFailed())
        Fail(name, "-", "does not parse: " + parser.GetErrorText().ToNarrow());
    // Counts only the rows that were found, so one missing id does not put all later ones out of
    // order. With A, B, C in the table and A, C in the manifest, B fails as not declared while C
    // still matches position 1.
    size_t position = 0;
    for (const DataTable::Row& row : mTable.Rows()) {
        // Rows that carry only a path have no id to declare.
        if (row.IsPathOnly())
            continue;
        const auto it = entries.find(row.mName);
        // Any kind other than image or font is treated as a sound, as in CheckFiles.
        const std::string kind = row.mKind == "image" ? "Image" : row.mKind == "font" ? "Font" : "Sound";
        if (it == entries.end()) {
            Fail(name, row.mName, "not declared (ids are case-sensitive)");
            continue;
        }
        if (it->second.mGroup != row.mGroup)
            Fail(name, row.mName, "declared in group '" + it->second.mGroup + "' instead of '" + row.mGroup + "'");
        if (it->second.mKind != kind)
            Fail(name, row.mName, "declared as " + it->second.mKind + " instead of " + kind);
        // An image row that has no path yet must be declared with the marker "!empty"; for other
        // kinds an empty path is compared as it is.
        const std::string path = row.mPath.empty() && row.mKind == "image" ? "!empty" : row.mPath;
        if (it->second.mPath != path)
            Fail(name, row.mName, "path '" + it->second.mPath + "' instead of '" + path + "'");
        if (position >= order.size() || order[position] != row.mName)
            Fail(name, row.mName, "out of id order: expected at position " + std::to_string(position));
        ++position;
    }
    // Catches ids declared in the manifest that the table does not have, which the loop over the
    // rows cannot notice.
    if (order.size() != size_t(mTable.IdCount()))
        Fail(name, "-",
             std::to_string(order.size()) + " resources declared, the table has " + std::to_string(mTable.IdCount()));
}

// Compares the loaded picture with the recipe's cell grid, then hands its pixels on. A picture
// that does not load or a recipe without a size ends the check early, so such a row leaves no hash
// for CheckCopies.
void DataChecker::CheckImage(const DataTable::Row& row)
{
    Kova::ImageRequest request(mFolder + "/" + row.mPath, false);
    const std::unique_ptr<Kova::ImageLib::Image> image = Kova::LoadImageFile(request);
    if (!image) {
        Fail(row.mPath, row.mName, "missing or not a readable picture");
        return;
    }
    int w = 0, h = 0;
    const std::string size = row.Word("size");
    // Both numbers must be read: "48x32" passes, "48" alone gives one match and fails.
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2) {
        Fail(row.mPath, row.mName, "the recipe has no size=WxH");
        return;
    }
    // A missing, zero, negative or unreadable count becomes 1, so a plain picture is a grid of one
    // cell and the products below are never zero through the counts.
    const int cols = std::max(1, std::atoi(row.Word("cols", "1").c_str()));
    const int rows = std::max(1, std::atoi(row.Word("rows", "1").c_str()));
    // The size word is that of one cell: size=40x30 with cols=4 and rows=2 asks for a picture of
    // 160x60. A mismatch is reported but does not end the check.
    if (image->mWidth != w * cols || image->mHeight != h * rows)
        Fail(row.mPath, row.mName,
             "is " + std::to_string(image->mWidth) + "x" + std::to_string(image->mHeight) + ", the table says " +
                 std::to_string(cols) + "x" + std::to_string(rows) + " cells of " + size);
    // The map's lanterns swing and its waves roll back and forth through their cells.
    static const std::set<std::string> kBackAndForth = {"IMAGE_MAP_LANTERN_BIG", "IMAGE_MAP_LANTERN_MEDIUM",
                                                        "IMAGE_MAP_LANTERN_SMALL", "IMAGE_MAP_WAVE2"};
    // A single cell leaves no second one to move to and back from.
    if (kBackAndForth.count(row.mName) && cols * rows < 2)
        Fail(row.mPath, row.mName, "needs at least two cells to play back and forth");
    Pixels pixels;
    pixels.mWidth = image->mWidth;
    pixels.mHeight = image->mHeight;
    // The buffer follows the real picture, not the table's size, so the copy fits even after a
    // size mismatch. The factors are widened before multiplying, so the product is not limited to
    // the range of int.
    pixels.mArgb.resize(size_t(image->mWidth) * size_t(image->mHeight));
    // Rows are stored one after another without padding: pixel (x, y) is at y * width + x.
    for (int y = 0; y < image->mHeight; ++y)
        image->CopyRowArgb(y, pixels.mArgb.data() + size_t(y) * size_t(image->mWidth));
    CheckPicturePixels(row, pixels, cols, rows);
}

// Runs the tests that need pixels, from those for every picture to those only some rows ask for.
void DataChecker::CheckPicturePixels(const DataTable::Row& row, const Pixels& pixels, int cols, int rows)
{
    // The hash is stored before any early return, so CheckCopies sees every picture that got this
    // far. The entry keeps the row's address, so the table's rows must stay in place until then.
    mPrints.push_back({&row, PictureHash(pixels)});
    if (row.Word("art") == "customer")
        CheckFrames(row, pixels, cols, rows);
    if (!KeepsInsideEdges(row))
        return;
    // Drawn pixels on a cell's edge are taken as a sign that the drawing runs on past it. The
    // edges this row may touch are passed along so they can be left out of the count.
    const int edge = EdgePixels(pixels, cols, rows, EdgesItMayTouch(row));
    if (edge > 0)
        Fail(row.mPath, row.mName,
             "the drawing is cut off: " + std::to_string(edge) + " drawn pixels on the edges of its cells");
}

// The moods word supplies both the frame names for the message and the '=' marks for intended
// copies. Frames are counted from 0 in the code and from 1 in the message, so mFrame 2 is reported
// as frame 3.
void DataChecker::CheckFrames(const DataTable::Row& row, const Pixels& pixels, int cols, int rows)
{
    const std::string frames = row.Word("moods");
    for (const CopiedFrame& copy : FindCopiedFrames(pixels, cols, rows, frames))
        Fail(row.mPath, row.mName,
             "frame " + std::to_string(copy.mFrame + 1) + " (" + FrameName(frames, copy.mFrame) +
                 ") is a copy of frame " + std::to_string(copy.mSameAs + 1) + " (" + FrameName(frames, copy.mSameAs) +
                 "): draw what its name says, or mark it '=' in moods=");
}

// Reads the hashes stored by CheckPicturePixels, so it finds nothing unless CheckFiles ran first.
// Each group of equal pictures gives one failure, filed under its first path and naming the
// others.
void DataChecker::CheckCopies()
{
    for (const std::vector<std::string>& paths : FindCopies(mPrints)) {
        std::string others;
        // Starts at 1 because the first path is the one the failure is filed under.
        for (size_t i = 1; i < paths.size(); ++i)
            others += (i > 1 ? ", " : "") + paths[i];
        Fail(paths.front(), "-", "the same picture as " + others + " (mark rows meant to share one with shared=NAME)");
    }
}

// Only items that occur in the same meal need to be told apart, since a player never has to choose
// between the others. Each entry of meals is the set of item types of one meal.
void DataChecker::CheckItemPairs(const std::vector<ItemPicture>& items, const std::vector<std::set<int>>& meals)
{
    auto together = [&](int a, int b) {
        return std::any_of(meals.begin(), meals.end(), [&](const auto& m) { return m.count(a) && m.count(b); });
    };
    // Starting j at i + 1 takes each pair once and never sets an item against itself.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const std::string &a = items[i].mName, &b = items[j].mName;
            // The lookups by type and name come before the picture comparison, so pixels are
            // compared only for pairs that count.
            if (!together(items[i].mType, items[j].mType) || MeantToLookAlike(items[i].mType, items[j].mType) ||
                SameFoodInADish(a, b))
                continue;
            const ItemLook look = CompareItemPictures(items[i].mPixels, items[j].mPixels);
            if (look.TellsApart())
                continue;
            // snprintf cuts the text to this size, so a very long item name shortens the message
            // but cannot overrun the buffer.
            char why[200];
            std::snprintf(
                why, sizeof why,
                "looks like item %d %s: mean colours %.1f apart (Delta E), %.1f%% of the pixels clearly differ",
                items[j].mType, items[j].mName.c_str(), look.mMeanDeltaE, look.mClearShare * 100);
            Fail("item " + std::to_string(items[i].mType), items[i].mName, why);
        }
}

// Holds the list of known look-alikes to the pictures in both directions: an unlisted pair that
// looks alike fails, and so does a listed pair that now reads apart. The second rule keeps
// outdated entries from hiding a later likeness.
void DataChecker::CheckDishPairs(const std::vector<MealDishes>& meals, const KnownAlike& known)
{
    for (const MealDishes& meal : meals)
        ForEachDishPair(meal, [&](const DishPicture& a, const DishPicture& b, const DishPairLook& pair) {
            // Two of the four cases pass: a pair that reads apart and is not listed, and a pair
            // that looks alike and is listed.
            const bool listed = known.Has(meal.mMeal, a.mName, b.mName);
            if (pair.TellsApart() && listed)
                Fail(meal.mMeal + " dish", a.mName,
                     "reads apart from " + b.mName + " now: take the pair off the list of dishes alike");
            else if (!pair.TellsApart() && !listed)
                Fail(meal.mMeal + " dish", a.mName,
                     "looks like " + b.mName + " in the order bubble: " + Describe(pair));
        });
}

// The faults arrive with the dishes; this only turns each of them into a failure with its meal and
// dish name.
void DataChecker::CheckDishParts(const std::vector<MealDishes>& meals)
{
    for (const MealDishes& meal : meals)
        for (const DishPicture& dish : meal.mDishes)
            for (const std::string& fault : dish.mPartFaults)
                Fail(meal.mMeal + " dish", dish.mName, fault);
}

namespace {

// Whether `bubble` is a slot's grown bubble whose ungrown picture meets
// `other` already: growing, it covers more of what it stands before. The
// work table, where the player builds a dish and must see it, no bubble
// stands before, however far it grows.
bool MetUngrown(const KitchenLayout& kitchen, const KitchenPiece& bubble, const KitchenPiece& other)
{
    // Ungrown boxes are looked up by station; a bubble without an entry gets no exemption here.
    const auto ungrown = kitchen.mUngrownBubbles.find(bubble.mStation);
    return bubble.mPiece == "grown bubble" && other.mStation != "workstation" &&
           ungrown != kitchen.mUngrownBubbles.end() && ungrown->second.Meets(other.mBox);
}

// Stations made to stand together: the shake mixer in its frame (the
// counter picture), which holds no other machine, and the belt's end on the
// work table; the grown bubbles of two slots, which are never up together
// (their faces and each other are checked where the board draws them); and
// a grown bubble and what its ungrown picture stands before, but for the
// work table.
bool StandTogether(const KitchenLayout& kitchen, const KitchenPiece& a, const KitchenPiece& b)
{
    // The test is not symmetric, as its first piece must be the bubble, so it is tried both ways
    // round.
    if (MetUngrown(kitchen, a, b) || MetUngrown(kitchen, b, a))
        return true;
    // Keyed by station, so an entry exempts every piece of the one station against every piece of
    // the other.
    static const std::set<std::pair<std::string, std::string>> kTogether = {
        {"fudgebg", "milkshake"}, {"belt", "workstation"}};
    if (a.mPiece == "grown bubble" && b.mPiece == "grown bubble")
        return true;
    // Each pair is stored in one order only, while the pieces may come in either, hence the two
    // lookups.
    return kTogether.count({a.mStation, b.mStation}) > 0 || kTogether.count({b.mStation, a.mStation}) > 0;
}

} // namespace

// Compares boxes of different stations pair by pair, then runs the finer checks on the same
// kitchen. Pieces of one station may overlap here; CheckOwnParts sets the rules for those.
void DataChecker::CheckKitchens(const std::vector<KitchenLayout>& kitchens)
{
    for (const KitchenLayout& kitchen : kitchens) {
        const std::vector<KitchenPiece>& pieces = kitchen.mPieces;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const KitchenPiece &a = pieces[i], &b = pieces[j];
                // The exemptions apply to this box test alone. CheckTableDishes, for one, tests
                // against grown bubbles without them.
                if (a.mStation != b.mStation && !StandTogether(kitchen, a, b) && a.mBox.Meets(b.mBox))
                    Fail("levels/" + kitchen.mFile, a.mStation + " " + a.mPiece,
                         a.mBox.Describe() + " meets " + b.mStation + " " + b.mPiece + " " + b.mBox.Describe());
            }
        CheckOwnParts(kitchen);
        CheckMachineFaces(kitchen);
        CheckBeltBand(kitchen);
        CheckTableDishes(kitchen);
        CheckWaitingDishes(kitchen);
        CheckBeltCoins(kitchen);
    }
}

namespace {

// Whether the coins, moved by (dx, dy), show a pixel on the station where the
// belt's band does not cover it.
bool CoinOnStation(const PlacedItem& coins, int dx, int dy, const PlacedItem& station, const PlacedItem& band)
{
    // The coins' shape stays where it was placed and only the tested point moves. With dx = 10,
    // the coin pixel at x = 100 is looked up in the station and the band at x = 110.
    const ScreenBox moved{coins.mBox.mX + dx, coins.mBox.mY + dy, coins.mBox.mW, coins.mBox.mH};
    // Boxes that do not meet cannot share a pixel, which spares the pixel loop for most distant
    // places on the belt.
    if (!moved.Meets(station.mBox))
        return false;
    for (int y = coins.mBox.mY; y < coins.mBox.mY + coins.mBox.mH; ++y)
        for (int x = coins.mBox.mX; x < coins.mBox.mX + coins.mBox.mW; ++x)
            if (coins.IsSolid(x, y) && station.IsSolid(x + dx, y + dy) && !band.IsSolid(x + dx, y + dy))
                return true;
    return false;
}

} // namespace

// A power-up coin stays on the belt's band or off every other station's
// picture, wherever its item rides: one failure per station and item, with
// the first place and the number of places.
void DataChecker::CheckBeltCoins(const KitchenLayout& kitchen)
{
    for (const PlacedItem& station : kitchen.mStationShapes)
        for (const PlacedItem& coins : kitchen.mCoins) {
            // Counts places, not pixels: a coin that covers many pixels of the station at one
            // place adds 1.
            int count = 0;
            std::pair<int, int> first;
            // The coins' shape was placed for an item at (kCoinItemX, kCoinItemY), so the
            // difference from that point is the shift. The count goes up only when the coin test
            // is true, and the first hit alone sets the reported place. Three hits read as the
            // first place "and 2 more places".
            for (const auto& [x, y] : kitchen.mBeltPlaces)
                if (CoinOnStation(coins, x - kCoinItemX, y - kCoinItemY, station, kitchen.mBeltBand) && count++ == 0)
                    first = {x, y};
            if (count > 0)
                Fail("levels/" + kitchen.mFile, coins.mName + " power-up coin",
                     "stands on " + station.mName + " " + station.mBox.Describe() + " riding the belt at (" +
                         std::to_string(first.first) + "," + std::to_string(first.second) + ") and " +
                         std::to_string(count - 1) + " more places");
        }
}

// A station's cooking lights and its speed bolt sit on its body as drawn;
// a label (the tip meter's) meets no other piece, its own station's neither.
void DataChecker::CheckOwnParts(const KitchenLayout& kitchen)
{
    // Pieces are told apart by address, so a label is not tested against itself but is tested
    // against another label of its station. Two such labels that meet are reported once from each
    // side.
    for (const KitchenPiece& label : kitchen.mPieces)
        if (label.mPiece == "label")
            for (const KitchenPiece& piece : kitchen.mPieces)
                if (&piece != &label && piece.mStation == label.mStation && label.mBox.Meets(piece.mBox))
                    Fail("levels/" + kitchen.mFile, label.mStation + " label",
                         label.mBox.Describe() + " meets its " + piece.mPiece + " " + piece.mBox.Describe());
    // A station may consist of several pictures, so its body is the box round them all. The map is
    // filled completely before the next loop, since lights or a bolt may stand in the list before
    // their picture.
    std::map<std::string, ScreenBox> bodies;
    for (const KitchenPiece& piece : kitchen.mPieces)
        if (piece.mPiece == "picture")
            bodies[piece.mStation] = Union(bodies[piece.mStation], piece.mBox);
    for (const KitchenPiece& piece : kitchen.mPieces) {
        const auto body = bodies.find(piece.mStation);
        // A station without any picture has no body to compare with, so its lights and bolt pass.
        if ((piece.mPiece == "lights" || piece.mPiece == "bolt") && body != bodies.end() &&
            !body->second.Holds(piece.mBox))
            Fail("levels/" + kitchen.mFile, piece.mStation + " " + piece.mPiece,
                 piece.mBox.Describe() + (piece.mPiece == "lights" ? " stand" : " stands") + " off its body " +
                     body->second.Describe());
    }
}

namespace {

// Whether the shadow lies at the machine's foot: it meets the body or its
// saucer and reaches down past the body's bottom, not off on the wall
// above, beside or below the machine.
bool LiesAtFoot(const MachineFace& face)
{
    // Meeting the machine is not enough, for a shadow high on the wall could do that too. With a
    // body at y = 200 and 50 high, the shadow's lower edge must reach 250 or more.
    const ScreenBox& shadow = face.mShadow;
    return (shadow.Meets(face.mBody) || shadow.Meets(face.mSaucer)) &&
           shadow.mY + shadow.mH >= face.mBody.mY + face.mBody.mH;
}

} // namespace

// A machine's label shows whatever the machine holds, and its shadow lies at
// its foot.
void DataChecker::CheckMachineFaces(const KitchenLayout& kitchen)
{
    for (const MachineFace& face : kitchen.mMachines) {
        // Every label is set against every product the machine can hold, and each pair that
        // touches is a failure of its own.
        for (const ScreenBox& label : face.mLabels)
            for (const PlacedItem& product : face.mProducts)
                if (product.Touches(label))
                    Fail("levels/" + kitchen.mFile, face.mStation + " label",
                         label.Describe() + " is covered by the waiting " + product.mName + " " +
                             product.mBox.Describe());
        // The foot test needs both a shadow and a body; a machine that lacks either is skipped.
        if (!face.mShadow.IsEmpty() && !face.mBody.IsEmpty() && !LiesAtFoot(face))
            Fail("levels/" + kitchen.mFile, face.mStation + " shadow",
                 face.mShadow.Describe() + " lies off the machine's foot: body " + face.mBody.Describe() + ", saucer " +
                     face.mSaucer.Describe());
    }
}

// The treat tray, its base and its bowl with what it holds, stands clear of
// the belt's band and rails (its roller is a piece of its own) and of the
// items waiting on the belt, which the tray draws over itself.
void DataChecker::CheckBeltBand(const KitchenLayout& kitchen)
{
    for (const KitchenPiece& piece : kitchen.mPieces) {
        if (piece.mStation != "samples")
            continue;
        // The test goes against the band's shape and not its box, so the tray may stand inside the
        // box where the band itself does not run.
        if (kitchen.mBeltBand.Touches(piece.mBox))
            Fail("levels/" + kitchen.mFile, piece.mStation + " " + piece.mPiece,
                 piece.mBox.Describe() + " meets the belt's band " + kitchen.mBeltBand.mBox.Describe());
        // Places are counted from 0 in the list and from 1 in the message.
        for (size_t place = 0; place < kitchen.mWaiting.size(); ++place)
            for (const PlacedItem& item : kitchen.mWaiting[place])
                if (item.Touches(piece.mBox))
                    Fail("levels/" + kitchen.mFile, piece.mStation + " " + piece.mPiece,
                         piece.mBox.Describe() + " meets " + item.mName + " " + item.mBox.Describe() +
                             " waiting on the belt at place " + std::to_string(place + 1));
    }
}

// A dish built to its fullest on the work table stays clear of every piece
// but the table's own and the belt's (what waits at the belt's end is
// checked pixel by pixel below): the machines beside it, the treat tray
// behind it and the grown bubbles, even those whose ungrown picture it
// stands behind.
void DataChecker::CheckTableDishes(const KitchenLayout& kitchen)
{
    // No allowance is made for pieces that may otherwise stand together, so each piece a dish
    // touches gives a failure of its own.
    for (const PlacedItem& dish : kitchen.mTableDishes)
        for (const KitchenPiece& piece : kitchen.mPieces)
            if (piece.mStation != "workstation" && piece.mStation != "belt" && dish.Touches(piece.mBox))
                Fail("levels/" + kitchen.mFile, dish.mName,
                     "on the work table " + dish.mBox.Describe() + " meets " + piece.mStation + " " + piece.mPiece +
                         " " + piece.mBox.Describe());
}

// An item waiting at the belt's end that meets the table's dish reads as
// part of it: each dish names the waiting items it meets, nearest place first.
void DataChecker::CheckWaitingDishes(const KitchenLayout& kitchen)
{
    // Limits how many items a message spells out; the rest are only counted. With five items met,
    // it names three and adds "and 2 more".
    constexpr size_t kNamed = 3;
    for (const PlacedItem& dish : kitchen.mTableDishes) {
        std::vector<std::string> met;
        // The outer loop goes by place, so the items are gathered in the order of the waiting
        // places and need no sorting afterwards.
        for (size_t place = 0; place < kitchen.mWaiting.size(); ++place)
            for (const PlacedItem& item : kitchen.mWaiting[place])
                if (item.Touches(dish))
                    met.push_back(item.mName + " " + item.mBox.Describe() + " at place " + std::to_string(place + 1));
        if (met.empty())
            continue;
        std::string why = "on the work table " + dish.mBox.Describe() + " meets what waits at the belt's end: ";
        for (size_t i = 0; i < std::min(met.size(), kNamed); ++i)
            why += (i > 0 ? ", " : "") + met[i];
        if (met.size() > kNamed)
            why += " and " + std::to_string(met.size() - kNamed) + " more";
        Fail("levels/" + kitchen.mFile, dish.mName, why);
    }
}

// Loads the font, then tests it on Latin-1 and on each text from the string table. The tests form
// a chain, so a font gives at most one failure, for the first thing that goes wrong. CheckFiles
// calls LoadStringTexts beforehand; with no texts loaded only the Latin-1 test remains.
void DataChecker::CheckFont(const DataTable::Row& row)
{
    if (row.IsFontRef())
        return; // the table reader already checked the target
    // The host is declared outside the inner block because the font keeps using it and it must
    // outlive the font.
    CheckFontHost host;
    {
        // The block ends the font's life before the purge below, which removes only pictures
        // nobody refers to any more.
        Kova::ImageFont font(&host, mFolder + "/" + row.mPath);
        if (!font.mFontData->mInitialized)
            Fail(row.mPath, row.mName, "does not load " + host.mErrors);
        else if (!DrawsAll(font, Latin1Sample()))
            Fail(row.mPath, row.mName, "lacks characters of Latin-1");
        else
            for (size_t i = 0; i < mStringTexts.size(); ++i)
                if (!DrawsAll(font, mStringTexts[i])) {
                    Fail(row.mPath, row.mName,
                         "cannot draw string " + std::to_string(i) + ": " + mStringTexts[i].ToUtf8());
                    // One string is enough to show that the font lacks characters; further ones
                    // would mostly repeat the same gap.
                    break;
                }
    }
    // Drops this font's pictures from the registry so that they do not pile up while the remaining
    // fonts are checked.
    Kova::ImageRegistry::Get().PurgeUnreferencedSharedImages();
}

// Judges one sound by itself and stores its spectrum, loudness and low share for the comparisons
// between sounds. A file that does not decode returns early and so takes no part in those
// comparisons.
void DataChecker::CheckSound(const DataTable::Row& row)
{
    Kova::PcmSound sound;
    std::string error;
    if (!DecodeSoundFile(mFolder + "/" + row.mPath, sound, error)) {
        Fail(row.mPath, row.mName, "does not decode: " + error);
        return;
    }
    const SoundStats s = Measure(sound);
    if (s.mFrames == 0)
        Fail(row.mPath, row.mName, "is empty");
    // The limits quoted in this message and the next ones are written out by hand, so a change to
    // kMaxPeakDb, kMaxStartLevel, kMaxEndLevel or kMaxDc needs the wording changed as well.
    if (ToDb(s.mPeak) > kMaxPeakDb)
        Fail(row.mPath, row.mName, "peak " + Db(s.mPeak) + " is above -1 dBFS");
    const bool loops = IsSet(row, "loop");
    // A loop may start and end at any level because its end runs on into its start; CheckShape
    // tests that seam instead.
    if (!loops && (s.mFirst > kMaxStartLevel || s.mLast > kMaxEndLevel))
        Fail(row.mPath, row.mName,
             "starts at " + Percent(s.mFirst) + " and ends at " + Percent(s.mLast) +
                 " of full scale (at most 1% each: a larger step clicks)");
    if (s.mDc >= kMaxDc)
        Fail(row.mPath, row.mName, "DC offset " + Percent(s.mDc) + " (below 0.5%)");
    // An offset that is held near the end can be hidden in the average over the whole sound, so it
    // is tested apart from mDc.
    if (!loops && s.mEndOffset >= kMaxDc)
        Fail(row.mPath, row.mName,
             "ends on a held offset of " + Percent(s.mEndOffset) + " before it fades (below 0.5%)");
    // Both conditions are needed: a short hit may fall quickly, and a long held sound may end if
    // it takes its time. Only a sound held for kHeldSeconds or more that then drops faster than
    // kMinLetGoSeconds fails.
    if (!loops && s.mHeldFor >= kHeldSeconds && s.mLetGo < kMinLetGoSeconds) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "stops dead: holds its level %.2f s, then falls from 10 to 40 dB below it in %.2f s (at least "
                      "%.2f after %.1f s held)",
                      s.mHeldFor, s.mLetGo, kMinLetGoSeconds, kHeldSeconds);
        Fail(row.mPath, row.mName, text);
    }
    CheckShape(row.mPath, row.mName, s, loops);
    // These three maps share the row's name as their key, and they are filled together so that an
    // id found in one is found in the others.
    mSpectra[row.mName] = BandSpectrum(sound);
    mLoudness[row.mName] = s.mLoudnessDb;
    mLowShare[row.mName] = s.mShareBelow250;
}

// The tests that sounds and songs share. A fall within the sound is tested for both kinds, then
// sounds played once are tested for a late start, and loops for a hole or a jump where they join.
void DataChecker::CheckShape(const std::string& file, const std::string& id, const SoundStats& s, bool loops)
{
    // Without frames there are no levels to judge; CheckSound reports the empty sound itself.
    if (s.mFrames == 0)
        return;
    char text[200];
    if (s.mWorstFallDb > kMaxFallDb) {
        std::snprintf(text, sizeof text, "clicks: falls %.1f dB within 1 ms at %.3f s (at most %.0f)", s.mWorstFallDb,
                      s.mWorstFallAt, kMaxFallDb);
        Fail(file, id, text);
    }
    if (!loops) {
        // A negative onset means that no sample rose above the threshold. The text is then made
        // with a meaningless time, but the failure uses the "is silent" wording instead.
        if (s.mOnset < 0 || s.mOnset > kMaxOnsetSeconds) {
            std::snprintf(text, sizeof text, "starts late: first sample above -40 dBFS at %.1f ms (within %.0f ms)",
                          s.mOnset * 1000, kMaxOnsetSeconds * 1000);
            Fail(file, id, s.mOnset < 0 ? "is silent: no sample above -40 dBFS" : text);
        }
        // Everything below concerns the loop point, which a sound played once does not have.
        return;
    }
    // Levels of the same kind: the edges' plain RMS against the sound's own.
    const double floor = s.mRmsDb - kMaxLoopEdgeBelowDb;
    // Either edge alone is enough to fail, since a quiet stretch at the start or at the end is
    // heard as a gap on every round.
    if (s.mHeadDb < floor || s.mTailDb < floor) {
        std::snprintf(text, sizeof text,
                      "loops with a hole: its first 10 ms are at %.1f dBFS, its last at %.1f, its level %.1f dBFS (at "
                      "most %.0f dB below)",
                      s.mHeadDb, s.mTailDb, s.mRmsDb, kMaxLoopEdgeBelowDb);
        Fail(file, id, text);
    }
    // A seam is continuous when the jump across it is no larger than the steps
    // the sound takes next to it: one more step of the same sound.
    if (s.mLoopJump > std::max(kMaxLoopJump, s.mSeamLargestStep) || s.mSeamFallDb > kMaxFallDb) {
        std::snprintf(text, sizeof text,
                      "jumps at the loop point: %.2f%% of full scale (steps beside it %.2f%%, at most %.2f%%), falls "
                      "%.1f dB across it",
                      s.mLoopJump * 100, s.mSeamStep * 100, s.mSeamLargestStep * 100, s.mSeamFallDb);
        Fail(file, id, text);
    }
}

// Compares the loudness values stored by CheckSound, so CheckFiles must run first. One pass over
// the sounds finds the top level, the quietest alert and the median of the sounds played once; a
// second pass judges each sound against them.
void DataChecker::CheckSoundBalance()
{
    // The band hangs from the loudest alert, or from the loudest sound when none is marked.
    double top = -200, topAlert = -200, quietestAlert = 200;
    std::string topId, topAlertId;
    std::vector<double> onceLevels;
    for (const auto& [id, loudness] : mLoudness) {
        if (loudness > top)
            top = loudness, topId = id;
        // The ids were taken from table rows in CheckSound, so the lookup finds a row and the
        // pointer may be used directly.
        const DataTable::Row& row = *mTable.Find(id);
        // Only plain sounds enter the median; alerts would pull it up, and loops are the very
        // sounds measured against it.
        if (!IsSet(row, "alert") && !IsSet(row, "loop"))
            onceLevels.push_back(loudness);
        if (!IsSet(row, "alert"))
            continue;
        quietestAlert = std::min(quietestAlert, loudness);
        if (loudness > topAlert)
            topAlert = loudness, topAlertId = id;
    }
    const bool alerts = !topAlertId.empty();
    // From here on top is the loudest alert and no longer the loudest sound, so a plain sound can
    // lie above it, which the second branch below catches.
    if (alerts)
        top = topAlert, topId = topAlertId;
    std::sort(onceLevels.begin(), onceLevels.end());
    // With an even count this takes the upper of the two middle values: of four sorted levels, the
    // one at index 2. With no sounds played once, the value 200 is so high that no loop fails for
    // want of a comparison.
    const double onceMedian = onceLevels.empty() ? 200 : onceLevels[onceLevels.size() / 2];
    for (const auto& [id, loudness] : mLoudness) {
        const DataTable::Row* row = mTable.Find(id);
        char text[200];
        // The branches exclude each other, so a sound gets at most one of these failures. With
        // alerts at -12 and -16 dB(A), a plain sound at -10 is above the loudest alert, and one at
        // -14 is only above the quietest. Without alerts top is the maximum and the second branch
        // cannot be reached.
        if (loudness < top - kLoudnessBandDb) {
            std::snprintf(text, sizeof text, "loudness %.1f dB(A) is more than %.0f dB below %s (%.1f dB(A))", loudness,
                          kLoudnessBandDb, topId.c_str(), top);
            Fail(row->mPath, id, text);
        } else if (loudness > top) {
            std::snprintf(text, sizeof text,
                          "loudness %.1f dB(A) is above the alert %s (%.1f dB(A)): alerts are the loudest", loudness,
                          topId.c_str(), top);
            Fail(row->mPath, id, text);
        } else if (alerts && !IsSet(*row, "alert") && loudness > quietestAlert) {
            std::snprintf(text, sizeof text, "loudness %.1f dB(A) is above the quietest alert (%.1f dB(A))", loudness,
                          quietestAlert);
            Fail(row->mPath, id, text);
        }
        // Runs for every sound, whether or not one of the branches above has failed it.
        CheckLoopAndSpeakerShare(*row, loudness, onceMedian);
    }
}

void DataChecker::CheckLoopAndSpeakerShare(const DataTable::Row& row, double loudness, double onceMedian)
{
    char text[200];
    // The louder a loop is, the sooner it fails: it must lie at least kLoopBelowDb under the
    // median of the sounds played once.
    if (IsSet(row, "loop") && loudness > onceMedian - kLoopBelowDb) {
        std::snprintf(text, sizeof text,
                      "loops at %.1f dB(A), less than %.0f dB below the sounds played once (median "
                      "%.1f dB(A)): a running sound sits under the rest",
                      loudness, kLoopBelowDb, onceMedian);
        Fail(row.mPath, row.mName, text);
    }
    // Alerts have a limit of their own, and the message names it as such. The share is a fraction
    // from 0 to 1 and is multiplied by 100 only for the text.
    const double share = mLowShare[row.mName], most = IsSet(row, "alert") ? kMaxAlertLowShare : kMaxLowShare;
    if (share > most) {
        std::snprintf(text, sizeof text,
                      "%.0f%% of its energy is below 250 Hz, which small speakers barely play (at "
                      "most %.0f%%%s)",
                      share * 100, most * 100, IsSet(row, "alert") ? " for an alert" : "");
        Fail(row.mPath, row.mName, text);
    }
}

// The texts of the string table (the String elements, in order), when the data set has one.
void DataChecker::LoadStringTexts()
{
    const std::string name = "properties/strings.xml";
    // Cleared first, so a second call replaces the texts instead of adding to them.
    mStringTexts.clear();
    // A data set without a string table is allowed; the fonts are then tested on Latin-1 only.
    if (!std::filesystem::exists(mFolder + "/" + name))
        return;
    Kova::XMLParser parser;
    if (!parser.OpenXmlFile(mFolder + "/" + name, false)) {
        Fail(name, "-", "cannot be opened");
        return;
    }
    Kova::XMLNode node;
    bool inString = false;
    while (parser.NextElement(node)) {
        // An entry is made at the start tag, before any text arrives, so an empty String still
        // takes its place and the index CheckFont reports matches the order of the elements.
        if (node.mType == Kova::XML_START && node.mValue.ToNarrow() == "String")
            inString = true, mStringTexts.emplace_back();
        else if (node.mType == Kova::XML_END)
            inString = false;
        else if (node.mType == Kova::XML_TEXT && inString)
            mStringTexts.back() += node.mValue;
    }
}

// Takes every row to the check for its kind. The string texts must be loaded before the first font
// row, as CheckFont reads them.
void DataChecker::CheckFiles()
{
    LoadStringTexts();
    for (const DataTable::Row& row : mTable.Rows()) {
        // A row without a path has nothing to open. Images are only counted as pending, while for
        // fonts and sounds it is a failure filed under the table's line.
        if (row.mPath.empty()) {
            if (row.mKind == "image")
                ++mPending; // placeholder until the picture generator has its recipe
            else
                Fail("resource_table.tsv:" + std::to_string(row.mLine), row.mName, "no file");
            continue;
        }
        if (row.mKind == "image")
            CheckImage(row);
        else if (row.mKind == "font")
            CheckFont(row);
        else
            CheckSound(row);
    }
}

// Compares the spectra stored by CheckSound, each pair once, and fails those that are too much
// alike. It finds nothing unless CheckFiles ran first.
void DataChecker::CheckSoundPairs()
{
    for (auto a = mSpectra.begin(); a != mSpectra.end(); ++a)
        for (auto b = std::next(a); b != mSpectra.end(); ++b) {
            const double r = Correlation(a->second, b->second);
            if (r <= kMaxSpectrumCorrelation)
                continue;
            const DataTable::Row* ra = mTable.Find(a->first);
            const DataTable::Row* rb = mTable.Find(b->first);
            // The match word on either of the two rows is enough to mark the pair as meant, so the
            // other row needs no entry.
            if (ra->Word("match") == b->first || rb->Word("match") == a->first)
                continue;
            char text[160];
            std::snprintf(text, sizeof text,
                          "sounds almost the same as %s (spectra correlate %.3f); change one, or mark "
                          "the pair match=%s if meant",
                          b->first.c_str(), r, b->first.c_str());
            Fail(ra->mPath, a->first, text);
        }
}

// Checks songs by their paths within the data folder, as they are given by the caller and not by
// the table. Each song is judged alone, and at the end the quietest is compared with the loudest.
// A song that does not decode is left out of that comparison.
void DataChecker::CheckSongs(const std::vector<std::string>& paths)
{
    // The map sorts by loudness, so its first entry is the quietest song and its last the loudest.
    // Two songs of equal loudness share one entry, which does not matter since only the extremes
    // are used.
    std::map<double, std::string> loudness;
    for (const std::string& path : paths) {
        Kova::PcmSound sound;
        std::string error;
        if (!DecodeSoundFile(mFolder + "/" + path, sound, error)) {
            Fail(path, "song", "does not decode: " + error);
            continue;
        }
        const SoundStats s = Measure(sound);
        // The song is looked up by its bare file name: "music/theme.ogg" asks for "theme". One
        // that is not found counts as played once and must therefore have a proper ending.
        const AudioGen::SongSpec* song = AudioGen::FindSong(std::filesystem::path(path).stem().string());
        const bool loops = song && song->mLoops;
        char text[200];
        if (s.Seconds() < 30 || s.Seconds() > 90)
            Fail(path, "song", "lasts " + std::to_string(s.Seconds()) + " s (30 to 90)");
        if (ToDb(s.mPeak) > kMaxPeakDb)
            Fail(path, "song", "peak " + Db(s.mPeak) + " is above -1 dBFS");
        if (s.mDc >= kMaxDc)
            Fail(path, "song", "DC offset " + Percent(s.mDc) + " (below 0.5%)");
        // Two channels that are nearly the same signal correlate close to 1, which adds size
        // without any width.
        if (s.mCorrelation >= kMaxSongCorrelation) {
            std::snprintf(text, sizeof text, "is stereo in name only: left and right correlate %.3f (below %.1f)",
                          s.mCorrelation, kMaxSongCorrelation);
            Fail(path, "song", text);
        }
        // A looping song never reaches an ending, so only its seam is tested, by CheckShape below.
        if (!loops)
            CheckSongEnding(path, sound, s);
        CheckShape(path, "song", s, loops);
        loudness.emplace(s.mLoudnessDb, path);
    }
    // A spread needs at least two entries. Songs at -14, -16 and -20 dB(A) span 6 dB, and if that
    // is above kSongBandDb, only the one at -20 is reported.
    if (loudness.size() > 1 && loudness.rbegin()->first - loudness.begin()->first > kSongBandDb) {
        char text[200];
        std::snprintf(text, sizeof text, "loudness %.1f dB(A) is more than %.0f dB below %s (%.1f dB(A))",
                      loudness.begin()->first, kSongBandDb, loudness.rbegin()->second.c_str(),
                      loudness.rbegin()->first);
        Fail(loudness.begin()->second, "song", text);
    }
}

// Asks two things of a song played once: that it rings out and reaches silence in good time, and
// that its level varies before that.
void DataChecker::CheckSongEnding(const std::string& path, const Kova::PcmSound& sound, const SoundStats& s)
{
    char text[240];
    // The three limits work together: the fall must not be too quick, the whole decay not too
    // long, and the last 10 ms must be quiet. The message prints the decay in two parts, so a
    // ring-out of 3 s in a decay of 5 s reads as 3.00 s, then 2.0 s more.
    if (s.mRingOut < kMinRingOutSeconds || s.mDecay > kMaxSongTailSeconds || s.mTailDb > kSilenceDb) {
        std::snprintf(
            text, sizeof text,
            "has no ending: it falls from 10 to 40 dB below its loudness in %.2f s (a ring-out of at least "
            "%.0f s), then lasts %.1f s more (at most %.0f s in all), its last 10 ms at %.1f dBFS (below %.0f)",
            s.mRingOut, kMinRingOutSeconds, s.mDecay - s.mRingOut, kMaxSongTailSeconds, s.mTailDb, kSilenceDb);
        Fail(path, "song", text);
    }
    // Windows are counted only up to where the ring-out starts; otherwise the fade itself would
    // pass for variety in the music.
    const double spread = SectionSpreadDb(WindowLevels(sound, kSongWindowSeconds), kSongWindowSeconds, s.mRingOutFrom);
    if (spread < kMinSectionSpreadDb) {
        std::snprintf(text, sizeof text,
                      "holds one level: its %.0f s windows before the ending span %.1f dB from the 10th to the 90th "
                      "percentile (at least %.0f)",
                      kSongWindowSeconds, spread, kMinSectionSpreadDb);
        Fail(path, "song", text);
    }
}

// Reads every .xml file below the data folder to its end, whatever it holds, to find those that do
// not parse.
void DataChecker::CheckXmlFiles()
{
    // With an error code the walk starts out empty, instead of throwing, when the folder cannot be
    // opened.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mFolder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    // The order of a directory walk is not specified, so the files are sorted to give the same
    // report on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        Kova::XMLParser parser;
        // The name is made relative to the data folder and written with forward slashes, so it
        // reads alike on every platform and matches the names used by the other checks.
        const std::string name = file.lexically_relative(mFolder).generic_string();
        if (!parser.OpenXmlFile(file.string(), false)) {
            Fail(name, "-", "cannot be opened");
            continue;
        }
        Kova::XMLNode node;
        // The nodes themselves are of no interest; reading them drives the parser through the file
        // until it ends or fails.
        while (parser.NextElement(node)) {
        }
        // mLineNum still stands where the parser stopped, so it is read before the parser goes out
        // of scope at the end of this round.
        if (parser.HasFailed())
            Fail(name, "-", "line " + std::to_string(parser.mLineNum) + ": " + parser.GetErrorText().ToNarrow());
    }
}

} // namespace DataCheck
