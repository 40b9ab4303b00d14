// The descriptor commands of FontData: each command word, its parameter
// count and what it does to the layers.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "OruLib/FileUtil.h"
#include "OruLib/TextUtil.h"

namespace Kova {

namespace {

// Gives null for a list, so callers test the kind and convert in one step. The element stays owned
// by the command or table it came from.
const SingleDataElement* AsSingle(const DataElement* value)
{
    return value->mIsList ? nullptr : static_cast<const SingleDataElement*>(value);
}

// Layer names and tags are stored in upper case, and FindLayer expects its argument in that form,
// so names from a descriptor match whatever their case.
std::string UpperNarrow(const DualString& text)
{
    return ToUpperText(text.ToNarrow());
}

// True when every argument was read. All of them are read first (braced
// lists evaluate left to right), so each bad one reports its own error.
bool AllRead(std::initializer_list<bool> results)
{
    return std::all_of(results.begin(), results.end(), [](bool ok) { return ok; });
}

// Truncates toward zero when the value fits an int; NaN, infinities and
// values past int's range (a long digit string in a descriptor) refuse.
bool TruncateToInt(double value, int& out)
{
    // The test asks for "inside" and negates it, because comparisons with NaN are false and NaN is
    // thus refused too. The open bounds lie just past int's range: 2147483647.9 still truncates to
    // 2147483647, while 2147483648.0 is refused.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

// One command being carried out: the parameter conversions and the two
// failure marks they leave (invalid parameter, list size mismatch).
class FontCommands {
public:
    // Failed makes Run return false at once, without a message of its own. Done lets Run look at
    // the two marks first, so a handler that met a bad value sets the mark and still returns Done.
    enum Result { Done, Failed };
    using Handler = Result (FontCommands::*)();
    // mParams leaves out the command word: an entry with 2 needs a command of three elements.
    struct Entry {
        const char* mName;
        int mParams;
        Handler mHandler;
    };

    FontCommands(FontData& data, ListDataElement& command) : mData(data), mCommand(command) {}

    bool Run();

private:
    // Both are borrowed for the length of one command and must outlive this object.
    FontData& mData;
    ListDataElement& mCommand;
    // The marks are set during the handler and read once after it, so ten bad entries in one
    // command still end in a single closing message.
    bool mInvalid = false;
    bool mMismatch = false;

    static const Entry kCommands[];

    // Element 0 is the command word, so parameter 1 is element 2. The index is not tested here:
    // Run compares the parameter count with the table before it calls a handler.
    const DataElement* Param(int i) const { return mCommand.mElements[size_t(i) + 1].get(); }
    // Returns false so that a conversion can mark the command and report its own failure in one
    // return statement.
    bool Invalid()
    {
        mInvalid = true;
        return false;
    }
    // A mismatch has its own mark, because the parameters themselves were readable and Run words
    // the message differently.
    bool SizesAgree(size_t a, size_t b)
    {
        if (a != b)
            mMismatch = true;
        return a == b;
    }

    bool GetName(int i, DualString& out);
    bool GetLayer(int i, FontLayer*& out);
    bool GetInt(int i, int32_t& out);
    bool GetDouble(int i, double& out);
    bool GetTextList(int i, std::vector<DualString>& out);
    bool GetIntList(int i, std::vector<int32_t>& out);
    bool GetListOfIntLists(int i, std::vector<std::vector<int32_t>>& out);
    bool GetPoint(int i, Point& out);
    template <bool AddColor> bool GetColor(int i, Color& out);
    bool GetChar(const DualString& entry, uint16_t& out);
    template <class T, class F> Result ForLayerValue(bool (FontCommands::*read)(int, T&), F apply);
    template <class F> Result ForCharsAndInts(F apply);
    template <class F> Result ForCharsAndLists(size_t size, F apply);
    template <class F> void ScaleWidths(FontLayer& layer, F newWidth, bool skipEmpty);
    Result Define();
    Result CreateHorzSpanRectList();
    Result SetDefaultPointSize();
    Result SetCharMap();
    Result SetCharMap2();
    Result CreateLayer();
    Result CreateLayerFrom();
    Result LayerRequireTags();
    Result LayerExcludeTags();
    Result AppendTags(bool required);
    Result LayerIgnoredInts();
    Result LayerIgnoredInt();
    Result LayerSetHeight();
    Result LayerSetImage();
    Result LayerSetDrawMode();
    Result LayerSetColorMult();
    Result LayerSetColorAdd();
    Result LayerSetAscent();
    Result LayerSetAscentPadding();
    Result LayerSetLineSpacingOffset();
    Result LayerSetOffset();
    Result LayerAddOffset();
    Result LayerSetCharWidths();
    Result LayerSetSpacing();
    Result LayerSetSpacingMult();
    Result LayerSetSpacingAdd();
    Result LayerSetImageMap();
    Result LayerSetCharOffsets();
    Result LayerSetKerningPairs();
    Result LayerSetKerningPairs2();
    Result LayerSetBaseOrder();
    Result LayerSetCharOrders();
    Result AddNamedLayer(const DualString& name, const FontLayer& from);
    void RemoveDefine(const DualString& key);
    void StoreDefine(const DualString& key, DataElement* value, int size);
};

// Run takes the first entry whose name matches, ignoring case. LayerPointRange and
// LayerSetPointSize are accepted and their parameters checked, but their handlers change nothing.
// A new command needs its row here as well as a handler, and the handler may read only as many
// parameters as the row states.
const FontCommands::Entry FontCommands::kCommands[] = {
    {"Define", 2, &FontCommands::Define},
    {"CreateHorzSpanRectList", 3, &FontCommands::CreateHorzSpanRectList},
    {"SetDefaultPointSize", 1, &FontCommands::SetDefaultPointSize},
    {"SetCharMap", 2, &FontCommands::SetCharMap},
    {"SetCharMap2", 1, &FontCommands::SetCharMap2},
    {"CreateLayer", 1, &FontCommands::CreateLayer},
    {"CreateLayerFrom", 2, &FontCommands::CreateLayerFrom},
    {"LayerRequireTags", 2, &FontCommands::LayerRequireTags},
    {"LayerExcludeTags", 2, &FontCommands::LayerExcludeTags},
    {"LayerPointRange", 3, &FontCommands::LayerIgnoredInts},
    {"LayerSetPointSize", 2, &FontCommands::LayerIgnoredInt},
    {"LayerSetHeight", 2, &FontCommands::LayerSetHeight},
    {"LayerSetImage", 2, &FontCommands::LayerSetImage},
    {"LayerSetDrawMode", 2, &FontCommands::LayerSetDrawMode},
    {"LayerSetColorMult", 2, &FontCommands::LayerSetColorMult},
    {"LayerSetColorAdd", 2, &FontCommands::LayerSetColorAdd},
    {"LayerSetAscent", 2, &FontCommands::LayerSetAscent},
    {"LayerSetAscentPadding", 2, &FontCommands::LayerSetAscentPadding},
    {"LayerSetLineSpacingOffset", 2, &FontCommands::LayerSetLineSpacingOffset},
    {"LayerSetOffset", 2, &FontCommands::LayerSetOffset},
    {"LayerAddOffset", 2, &FontCommands::LayerAddOffset},
    {"LayerSetCharWidths", 3, &FontCommands::LayerSetCharWidths},
    {"LayerSetSpacing", 2, &FontCommands::LayerSetSpacing},
    {"LayerSetSpacingMult", 2, &FontCommands::LayerSetSpacingMult},
    {"LayerSetSpacingAdd", 2, &FontCommands::LayerSetSpacingAdd},
    {"LayerSetImageMap", 3, &FontCommands::LayerSetImageMap},
    {"LayerSetCharOffsets", 3, &FontCommands::LayerSetCharOffsets},
    {"LayerSetKerningPairs", 3, &FontCommands::LayerSetKerningPairs},
    {"LayerSetKerningPairs2", 2, &FontCommands::LayerSetKerningPairs2},
    {"LayerSetBaseOrder", 2, &FontCommands::LayerSetBaseOrder},
    {"LayerSetCharOrders", 3, &FontCommands::LayerSetCharOrders},
};

// Looks up the command word, checks the parameter count and the expanded size, then calls the
// handler and turns the marks it left into an error. The command must have a first element that is
// a single word, since that element is used without a test.
bool FontCommands::Run()
{
    const std::string word = AsSingle(mCommand.mElements[0].get())->mString.ToNarrow();
    const Entry* entry = nullptr;
    for (const Entry& e : kCommands)
        if (CompareNoCase(word.c_str(), e.mName) == 0) {
            entry = &e;
            break;
        }
    if (!entry)
        return mData.Error("Unknown Command");
    const int params = static_cast<int>(mCommand.mElements.size()) - 1;
    // Without a host LayerSetImage loads nothing, so the image map command would stop with "Layer
    // image not set". It is recognised by its handler and accepted before its parameters are even
    // counted.
    const bool imageMap = entry->mHandler == &FontCommands::LayerSetImageMap;
    if (imageMap && mData.mApp == nullptr)
        return true; // only meaningful with images; accepted as it stands
    if (params != entry->mParams)
        return mData.Error("Invalid Number of Parameters");
    // Nested definitions multiply: refuse a command that would expand past the cap.
    if (mData.ExpandedSize(&mCommand, 0) > FontData::kMaxExpandedElements)
        return mData.Error("Definition Too Large");
    // The handler has shown any message of its own by now. Returning here keeps Run from adding a
    // second one for marks set on the way.
    if ((this->*entry->mHandler)() == Failed)
        return false;
    // The marks are read after the handler, so the good entries of a list have already taken
    // effect when the command is reported. If both marks are set, only this message is shown.
    if (mInvalid)
        return mData.Error("Invalid Paramater Type");
    if (mMismatch)
        return mData.Error("List Size Mismatch");
    return true;
}

// ---- conversions ----

bool FontCommands::GetName(int i, DualString& out)
{
    const SingleDataElement* single = AsSingle(Param(i));
    if (!single)
        return Invalid();
    out = single->mString;
    return true;
}

bool FontCommands::GetLayer(int i, FontLayer*& out)
{
    const SingleDataElement* single = AsSingle(Param(i));
    if (!single)
        return Invalid();
    out = mData.FindLayer(UpperNarrow(single->mString));
    if (out)
        return true;
    // An unknown layer gives two messages: this one, and the one Run shows for the mark that
    // Invalid sets. The out pointer is null then, so callers must test the result before using it.
    mData.Error("Undefined Layer");
    return Invalid();
}

bool FontCommands::GetInt(int i, int32_t& out)
{
    const SingleDataElement* single = AsSingle(Param(i));
    if (!single || !ParseIntText(single->mString, out))
        return Invalid();
    return true;
}

bool FontCommands::GetDouble(int i, double& out)
{
    const SingleDataElement* single = AsSingle(Param(i));
    if (!single || !ParseDoubleText(single->mString, out))
        return Invalid();
    return true;
}

bool FontCommands::GetTextList(int i, std::vector<DualString>& out)
{
    // Invalid runs only when the conversion fails, and its false then becomes the result.
    return mData.GetTextList(Param(i), out) || Invalid();
}

bool FontCommands::GetIntList(int i, std::vector<int32_t>& out)
{
    return mData.GetIntList(Param(i), out) || Invalid();
}

// Each entry converts on its own: a bad one shows its own message, marks the
// command invalid and is left empty (no command takes an empty entry), so
// the entries around it still take effect.
bool FontCommands::GetListOfIntLists(int i, std::vector<std::vector<int32_t>>& out)
{
    ListDataElement list;
    if (!mData.GetList(Param(i), list))
        return Invalid();
    out.clear();
    for (const auto& element : list.mElements) {
        // The entry is added before its conversion, so a bad one keeps its place: with three lists
        // and the second one bad, the third still belongs to the third character. The reference
        // holds only until the next emplace_back.
        std::vector<int32_t>& ints = out.emplace_back();
        if (!mData.GetIntList(element.get(), ints)) {
            ints.clear();
            Invalid();
        }
    }
    return true;
}

bool FontCommands::GetPoint(int i, Point& out)
{
    std::vector<int32_t> xy;
    if (!GetIntList(i, xy))
        return false;
    // Exactly two numbers are taken; a list of one or three marks the command and leaves out
    // unchanged.
    if (xy.size() != 2)
        return Invalid();
    out = Point(xy[0], xy[1]);
    return true;
}

// A list of channels 0..1 (red, green, blue, alpha) or one packed number; an
// add colour packed in 24 bits gets alpha 0.
template <bool AddColor> bool FontCommands::GetColor(int i, Color& out)
{
    const DataElement* value = Param(i);
    if (value->mIsList) {
        std::vector<double> channels;
        // Fewer than four channels are refused, so alpha has to be given; entries after the fourth
        // are ignored.
        if (!mData.GetDoubleList(value, channels) || channels.size() < 4)
            return Invalid();
        // A channel means nothing past 0..255; clamping first also keeps
        // huge numbers and NaN from an undefined conversion to int.
        int argb[4] = {};
        for (size_t c = 0; c < 4; ++c) {
            // A channel of 0.5 becomes 127.5 and is cut to 127, 1.7 becomes 433.5 and is clamped
            // to 255, and -0.2 ends as 0. NaN needs the separate test because clamp would pass it
            // through.
            const double scaled = channels[c] * 255.0;
            if (std::isnan(scaled))
                return Invalid();
            argb[c] = static_cast<int>(std::clamp(scaled, 0.0, 255.0));
        }
        out = Color(argb[0], argb[1], argb[2], argb[3]);
        return true;
    }
    int32_t packed = 0;
    if (!ParseIntText(AsSingle(value)->mString, packed))
        return Invalid();
    // Compared as unsigned, since a number with its top bit set is negative as int32_t and would
    // pass the 24-bit test below: -1 turns into 0xFFFFFFFF, which does not.
    const uint32_t bits = static_cast<uint32_t>(packed);
    // As an add colour 0x203040 has an empty top byte and gets alpha 0, while 0x80203040 is passed
    // on whole. For a multiply colour the packed number is passed on whole in both cases.
    out = (AddColor && bits <= 0xFFFFFF) ? Color(bits, 0) : Color(bits);
    return true;
}

bool FontCommands::GetChar(const DualString& entry, uint16_t& out)
{
    // Lists of characters hold texts of exactly one character; an empty or longer text marks the
    // command and leaves out as it was.
    if (entry.Length() != 1)
        return Invalid();
    out = static_cast<uint16_t>(entry.CharAt(0));
    return true;
}

// ---- definitions ----

void FontCommands::RemoveDefine(const DualString& key)
{
    auto old = mData.mDefineTable.find(key);
    if (old == mData.mDefineTable.end())
        return;
    // The table owns its values through raw pointers, so the value is deleted before its entry.
    // The size goes too: ExpandedSize reads mDefineSizes alone and would go on counting a
    // definition that no longer exists.
    delete old->second;
    mData.mDefineTable.erase(old);
    mData.mDefineSizes.erase(key);
}

// Takes ownership of value. An existing pointer under the same key would be overwritten without
// being deleted, so callers run RemoveDefine first. The size must be the expanded one, as
// ExpandedSize adds it up without looking at the value again.
void FontCommands::StoreDefine(const DualString& key, DataElement* value, int size)
{
    mData.mDefineTable[key] = value;
    mData.mDefineSizes[key] = size;
}

FontCommands::Result FontCommands::Define()
{
    DualString name;
    // The comma expression marks the command and then returns Done, so that Run shows the message.
    if (!GetName(0, name) || DescParser::IsLiteralToken(name))
        return Invalid(), Done;
    // The old value goes first: a new definition that names itself means the literal word.
    const DualString key = ToUpperText(name);
    RemoveDefine(key);
    const DataElement* value = Param(1);
    if (value->mIsList) {
        auto* list = new ListDataElement();
        if (!mData.ResolveList(static_cast<const ListDataElement&>(*value), *list)) {
            // Nothing owns the new list yet, so it is freed here. The former definition of this
            // name is already gone by then and does not come back.
            delete list;
            return Failed;
        }
        StoreDefine(key, list, mData.ExpandedSize(list, 0));
        return Done;
    }
    // A word that names a definition stores a copy of that definition's value; other words are
    // stored as themselves. The copy is needed in both cases: the word belongs to the command, and
    // the table deletes what it holds.
    const DataElement* definition = mData.FindDefine(AsSingle(value)->mString);
    StoreDefine(key, (definition ? definition : value)->Duplicate(),
                mData.ExpandedSize(definition ? definition : value, 0));
    return Done;
}

// Defines a row of rects set side by side. The start rect gives the first x, the shared y and the
// shared height; its own width is not used. Start (0, 2, 99, 10) with widths 5 and 7 gives (0, 2,
// 5, 10) and (5, 2, 7, 10). Without widths the definition is an empty list.
FontCommands::Result FontCommands::CreateHorzSpanRectList()
{
    DualString name;
    std::vector<int32_t> rect, widths;
    const bool ok = AllRead({GetName(0, name), GetIntList(1, rect), GetIntList(2, widths)});
    if (!ok || rect.size() != 4)
        return Invalid(), Done;
    auto* list = new ListDataElement();
    int32_t x = rect[0];
    for (int32_t width : widths) {
        auto* entry = new ListDataElement();
        // The numbers are stored as text, the form in which single elements hold their values, so
        // a later command parses them like numbers written in the descriptor.
        for (int32_t v : {x, rect[1], width, rect[3]})
            entry->mElements.emplace_back(new SingleDataElement(FormatText("%d", v)));
        list->mElements.emplace_back(entry);
        // The next rect starts where this one ends, so the widths must be listed in the order in
        // which the glyphs lie in the image.
        x += width;
    }
    const DualString key = ToUpperText(name);
    RemoveDefine(key);
    StoreDefine(key, list, mData.ExpandedSize(list, 0));
    return Done;
}

FontCommands::Result FontCommands::SetDefaultPointSize()
{
    int32_t size = 0;
    if (GetInt(0, size))
        mData.mDefaultPointSize = size;
    return Done;
}

// ---- character map ----

FontCommands::Result FontCommands::SetCharMap()
{
    std::vector<DualString> from, to;
    // Both lists are read before their sizes are compared. If one is unreadable or the sizes
    // differ, the character map stays as it was.
    if (!AllRead({GetTextList(0, from), GetTextList(1, to)}) || !SizesAgree(from.size(), to.size()))
        return Done;
    for (size_t i = 0; i < from.size(); ++i) {
        uint16_t a = 0, b = 0;
        // A bad pair is skipped and marks the command, while the pairs around it are still mapped.
        // Codes above 255 are dropped by FontData::SetCharMap without any mark.
        if (AllRead({GetChar(from[i], a), GetChar(to[i], b)}))
            mData.SetCharMap(a, b);
    }
    return Done;
}

FontCommands::Result FontCommands::SetCharMap2()
{
    std::vector<DualString> pairs;
    if (!GetTextList(0, pairs))
        return Done;
    // The first character of a text is mapped to the second: "aA" makes a show the glyph of A.
    for (const DualString& pair : pairs) {
        if (pair.Length() != 2) {
            Invalid();
            continue;
        }
        mData.SetCharMap(static_cast<uint16_t>(pair.CharAt(0)), static_cast<uint16_t>(pair.CharAt(1)));
    }
    return Done;
}

// ---- layers ----

FontCommands::Result FontCommands::AddNamedLayer(const DualString& name, const FontLayer& from)
{
    // Works on a copy, because from may be a layer already in the list, which must keep its name.
    FontLayer layer(from);
    // The name is put in upper case before AddLayer, which uses it as the map key just as it
    // stands.
    layer.mLayerName = UpperNarrow(name);
    bool taken = false;
    mData.AddLayer(layer, taken);
    if (taken)
        mData.Error("Layer Already Exists"); // the load goes on with both layers
    return Done;
}

FontCommands::Result FontCommands::CreateLayer()
{
    DualString name;
    if (!GetName(0, name))
        return Done;
    // The starting layer has default settings and only the fallback glyph; its empty name is
    // replaced before it is added.
    return AddNamedLayer(name, FontLayer(&mData, ""));
}

FontCommands::Result FontCommands::CreateLayerFrom()
{
    DualString name;
    FontLayer* from = nullptr;
    if (!AllRead({GetName(0, name), GetLayer(1, from)}))
        return Done;
    // The new layer begins with the source's glyphs, tags, colours and metrics and shares its
    // image. The two are separate from then on: later commands on one do not change the other.
    return AddNamedLayer(name, *from);
}

FontCommands::Result FontCommands::AppendTags(bool required)
{
    FontLayer* layer = nullptr;
    std::vector<DualString> tags;
    if (!AllRead({GetLayer(0, layer), GetTextList(1, tags)}))
        return Done;
    // Tags add to those from earlier commands, or from the layer this one was copied from; nothing
    // here removes any.
    for (const DualString& tag : tags)
        (required ? layer->mRequiredTags : layer->mExcludedTags).push_back(UpperNarrow(tag));
    return Done;
}

FontCommands::Result FontCommands::LayerRequireTags()
{
    return AppendTags(true);
}
FontCommands::Result FontCommands::LayerExcludeTags()
{
    return AppendTags(false);
}

// The layer (parameter 0) and one value (parameter 1) read with the given
// conversion; the value is applied when both were read.
template <class T, class F>
FontCommands::Result FontCommands::ForLayerValue(bool (FontCommands::*read)(int, T&), F apply)
{
    FontLayer* layer = nullptr;
    // T follows from the conversion passed in: GetInt makes it int32_t, GetPoint a Point and
    // GetColor a Color. A new kind of value thus needs only its own conversion function with the
    // same signature.
    T value{};
    if (AllRead({GetLayer(0, layer), (this->*read)(1, value)}))
        apply(*layer, value);
    return Done;
}

FontCommands::Result FontCommands::LayerIgnoredInts()
{
    // The parameters are read only so that an unknown layer or a bad number is still reported; the
    // values are dropped.
    FontLayer* layer = nullptr;
    int32_t a = 0, b = 0;
    (void)AllRead({GetLayer(0, layer), GetInt(1, a), GetInt(2, b)});
    return Done;
}

FontCommands::Result FontCommands::LayerIgnoredInt()
{
    // The empty function keeps the checks of ForLayerValue and changes nothing.
    return ForLayerValue(&FontCommands::GetInt, [](FontLayer&, int32_t) {});
}

FontCommands::Result FontCommands::LayerSetHeight()
{
    return ForLayerValue(&FontCommands::GetInt, [](FontLayer& l, int32_t v) { l.mHeight = v; });
}

FontCommands::Result FontCommands::LayerSetAscent()
{
    return ForLayerValue(&FontCommands::GetInt, [](FontLayer& l, int32_t v) { l.mAscent = v; });
}

FontCommands::Result FontCommands::LayerSetAscentPadding()
{
    return ForLayerValue(&FontCommands::GetInt, [](FontLayer& l, int32_t v) { l.mAscentPadding = v; });
}

FontCommands::Result FontCommands::LayerSetLineSpacingOffset()
{
    return ForLayerValue(&FontCommands::GetInt, [](FontLayer& l, int32_t v) { l.mLineSpacingOffset = v; });
}

FontCommands::Result FontCommands::LayerSetSpacing()
{
    return ForLayerValue(&FontCommands::GetInt, [](FontLayer& l, int32_t v) { l.mSpacing = v; });
}

FontCommands::Result FontCommands::LayerSetBaseOrder()
{
    return ForLayerValue(&FontCommands::GetInt, [](FontLayer& l, int32_t v) { l.mBaseOrder = v; });
}

FontCommands::Result FontCommands::LayerSetDrawMode()
{
    return ForLayerValue(&FontCommands::GetInt, [this](FontLayer& l, int32_t v) {
        // A refused value leaves the mode as it was. The default of -1 cannot be set again through
        // this command, since it is neither 0 nor 1.
        if (v == 0 || v == 1)
            l.mDrawMode = v;
        else
            Invalid();
    });
}

FontCommands::Result FontCommands::LayerSetImage()
{
    FontLayer* layer = nullptr;
    std::string file;
    // The text conversion is written out here and joined to Invalid, so a bad file name marks the
    // command like other bad parameters do.
    if (!AllRead({GetLayer(0, layer), mData.GetText(Param(1), file) || Invalid()}))
        return Done;
    layer->mImageFileName = file;
    // Without a host the file name is kept but no image is set. Run relies on this when it lets
    // LayerSetImageMap pass.
    if (mData.mApp == nullptr)
        return Done;
    // A relative name is resolved against the folder of the descriptor, so mSourceFile has to be
    // set before the commands run.
    const std::string path = PathResolve(file, PathFolder(mData.mSourceFile, false));
    bool created = false;
    SharedImageHandle handle = mData.mApp->GetSharedImage(path, created);
    if (handle.IsEmpty()) {
        mData.Error("Failed to Load Image");
        // Stops here, before the layer's image is touched; the new file name has already been
        // stored.
        return Failed;
    }
    auto* image = dynamic_cast<MemoryImage*>(handle.GetImage());
    // Done only for an image loaded just now. One that was already shared may be in use by other
    // layers and is left as it is.
    if (created && image)
        (void)image->ConvertToPalette(); // more than 256 colours: the 32-bit pixels stay
    layer->mImage = handle;
    // Set on its own after the handle, as the assignment of FontLayer does.
    layer->mImage.mUnshared = handle.mUnshared;
    return Done;
}

FontCommands::Result FontCommands::LayerSetColorMult()
{
    return ForLayerValue(&FontCommands::GetColor<false>, [](FontLayer& l, const Color& c) { l.mColorMult = c; });
}

FontCommands::Result FontCommands::LayerSetColorAdd()
{
    return ForLayerValue(&FontCommands::GetColor<true>, [](FontLayer& l, const Color& c) { l.mColorAdd = c; });
}

FontCommands::Result FontCommands::LayerSetOffset()
{
    return ForLayerValue(&FontCommands::GetPoint, [](FontLayer& l, const Point& xy) { l.mOffset = xy; });
}

FontCommands::Result FontCommands::LayerAddOffset()
{
    // Adds to the offset in place, so repeated commands build up: (1, 2) followed by (3, -1) gives
    // (4, 1).
    return ForLayerValue(&FontCommands::GetPoint, [](FontLayer& l, const Point& xy) {
        l.mOffset.mX += xy.mX;
        l.mOffset.mY += xy.mY;
    });
}

FontCommands::Result FontCommands::LayerSetSpacingMult()
{
    return ForLayerValue(&FontCommands::GetDouble, [this](FontLayer& l, double f) {
        ScaleWidths(
            l, [f](int width) { return width * f + 0.5; }, false);
    });
}

FontCommands::Result FontCommands::LayerSetSpacingAdd()
{
    return ForLayerValue(&FontCommands::GetDouble, [this](FontLayer& l, double f) {
        ScaleWidths(
            l, [f](int width) { return width + f; }, true);
    });
}

// Every new width is worked out before any is stored, so a factor that
// takes one width past int's range leaves the layer as it was.
template <class F> void FontCommands::ScaleWidths(FontLayer& layer, F newWidth, bool skipEmpty)
{
    std::vector<int> widths(layer.mCharData.size());
    for (size_t i = 0; i < widths.size(); ++i) {
        const CharData& glyph = layer.mCharData[i];
        // The old width is entered first, so a glyph skipped below is written back unchanged by
        // the second loop.
        widths[i] = glyph.mWidth;
        // An entry with neither width nor image is often just filler: creating one glyph in a
        // direct table adds entries up to code 255. Those must keep a width of 0.
        if (skipEmpty && glyph.mWidth == 0 && glyph.mImageRect.mWidth == 0)
            continue;
        if (!TruncateToInt(newWidth(glyph.mWidth), widths[i])) {
            Invalid();
            return;
        }
    }
    for (size_t i = 0; i < widths.size(); ++i)
        layer.mCharData[i].mWidth = static_cast<int16_t>(widths[i]);
}

// ---- per-character lists ----

template <class F> FontCommands::Result FontCommands::ForCharsAndInts(F apply)
{
    FontLayer* layer = nullptr;
    std::vector<DualString> chars;
    std::vector<int32_t> values;
    if (!AllRead({GetLayer(0, layer), GetTextList(1, chars), GetIntList(2, values)}))
        return Done;
    // Characters and numbers belong together by position, so lists of different length change
    // nothing at all.
    if (!SizesAgree(chars.size(), values.size()))
        return Done;
    // The entry is handed on as text, because its form depends on the command: widths and orders
    // take one character, kerning takes two. Each function passed in therefore checks the length
    // itself.
    for (size_t i = 0; i < chars.size(); ++i)
        apply(*layer, chars[i], values[i]);
    return Done;
}

FontCommands::Result FontCommands::LayerSetCharWidths()
{
    return ForCharsAndInts([this](FontLayer& layer, const DualString& entry, int32_t width) {
        uint16_t ch = 0;
        // The character is checked first, since GetOrCreateCharData adds a missing glyph and
        // counts an edit, which a bad entry must not do.
        if (GetChar(entry, ch))
            layer.GetOrCreateCharData(ch).mWidth = static_cast<int16_t>(width);
    });
}

FontCommands::Result FontCommands::LayerSetCharOrders()
{
    return ForCharsAndInts([this](FontLayer& layer, const DualString& entry, int32_t order) {
        uint16_t ch = 0;
        // The order is kept in 8 bits, so usable values run from -128 to 127; it is added to the
        // layer's base order.
        if (GetChar(entry, ch))
            layer.GetOrCreateCharData(ch).mOrder = static_cast<int8_t>(order);
    });
}

FontCommands::Result FontCommands::LayerSetKerningPairs()
{
    return ForCharsAndInts([this](FontLayer& layer, const DualString& pair, int32_t offset) {
        if (pair.Length() != 2) {
            Invalid();
            return;
        }
        // The offset is stored in the glyph of the second character under the code of the first:
        // "AV" with -2 puts -2 into the glyph of V for a preceding A. SetKerningPair ignores pairs
        // with a code of 256 or more.
        layer.SetKerningPair(static_cast<uint16_t>(pair.CharAt(0)), static_cast<uint16_t>(pair.CharAt(1)),
                             static_cast<int8_t>(offset));
    });
}

FontCommands::Result FontCommands::LayerSetKerningPairs2()
{
    FontLayer* layer = nullptr;
    std::vector<DualString> entries;
    if (!AllRead({GetLayer(0, layer), GetTextList(1, entries)}))
        return Done;
    for (const DualString& entry : entries) {
        // Two characters name the pair, so a shorter entry has no room for a number. It is marked
        // and skipped, and the remaining entries are still read.
        if (entry.Length() < 3) {
            Invalid();
            continue;
        }
        // Blanks are skipped only from the third character on, so a space can itself be part of
        // the pair. In "AV -2" the number starts at index 3; "AV-2" works as well.
        int32_t pos = 2;
        while (pos < entry.Length() && (entry.CharAt(pos) == ' ' || entry.CharAt(pos) == '\t'))
            ++pos;
        int32_t value = 0;
        if (!ParseIntText(entry.Substr(pos), value)) {
            DualString message("InvalidKern: ");
            message += entry;
            mData.Error(message);
            // Unlike a short entry, an unreadable number ends the command at once. Pairs stored
            // before it stay in place.
            return Failed;
        }
        layer->SetKerningPair(static_cast<uint16_t>(entry.CharAt(0)), static_cast<uint16_t>(entry.CharAt(1)),
                              static_cast<int8_t>(value));
    }
    return Done;
}

template <class F> FontCommands::Result FontCommands::ForCharsAndLists(size_t size, F apply)
{
    FontLayer* layer = nullptr;
    std::vector<DualString> chars;
    std::vector<std::vector<int32_t>> lists;
    if (!AllRead({GetLayer(0, layer), GetTextList(1, chars), GetListOfIntLists(2, lists)}))
        return Done;
    if (!SizesAgree(chars.size(), lists.size()))
        return Done;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint16_t ch = 0;
        if (!GetChar(chars[i], ch))
            continue;
        // This also catches the entries that GetListOfIntLists emptied after a failed conversion,
        // as the callers ask for 2 or 4 numbers. Marking the command a second time has no further
        // effect.
        if (lists[i].size() != size) {
            Invalid();
            continue;
        }
        // A false result means the function has met an error that ends the command. Characters
        // handled before it keep their new values.
        if (!apply(*layer, ch, lists[i]))
            return Failed;
    }
    return Done;
}

FontCommands::Result FontCommands::LayerSetCharOffsets()
{
    return ForCharsAndLists(2, [](FontLayer& layer, uint16_t ch, const std::vector<int32_t>& xy) {
        // The offset replaces the former one, and a glyph that does not exist yet is created for
        // it.
        layer.GetOrCreateCharData(ch).mOffset = Point(xy[0], xy[1]);
        return true;
    });
}

FontCommands::Result FontCommands::LayerSetImageMap()
{
    FontLayer* layer = nullptr;
    // The layer is read here for its image and its height, and again in ForCharsAndLists.
    // Returning early keeps an unknown layer from being reported twice.
    if (!GetLayer(0, layer))
        return Done;
    // The rects are checked against the image, so LayerSetImage has to come first in the
    // descriptor, unless the layer was copied from one that has an image.
    Image* image = layer->mImage.GetImage();
    if (!image) {
        mData.Error("Layer image not set");
        return Failed;
    }
    const int imageW = image->GetWidth(), imageH = image->GetHeight();
    const Result result = ForCharsAndLists(4, [&](FontLayer& l, uint16_t ch, const std::vector<int32_t>& r) {
        // Added in 64 bits, because a large x plus a width could pass the range of int and slip
        // through the test as a negative number.
        const int64_t right = int64_t(r[0]) + r[2], bottom = int64_t(r[1]) + r[3];
        // The right and bottom edges may touch the image border: in an image 64 wide, x 60 with
        // width 4 ends at 64 and passes, while width 5 is refused.
        if (r[0] < 0 || r[1] < 0 || right > imageW || bottom > imageH) {
            mData.Error("Image rectangle out of bounds");
            return false;
        }
        l.GetOrCreateCharData(ch).mImageRect = Rect(r[0], r[1], r[2], r[3]);
        return true;
    });
    if (result == Failed)
        return Failed;
    // Taken over the whole table, including glyphs from earlier commands: an offset of 3 and a
    // rect 12 high reach 15. An offset changed after this command does not update the result, so
    // descriptors should set offsets before the image map where the default height matters.
    int height = 0;
    for (const CharData& glyph : layer->mCharData)
        height = std::max(height, glyph.mOffset.mY + glyph.mImageRect.mHeight);
    layer->mDefaultHeight = height;
    return Done;
}

// ---- FontData entry points ----

bool FontData::HandleCommand(ListDataElement& command)
{
    // A new object for each command starts with both marks clear, so one bad command does not
    // taint the next.
    return FontCommands(*this, command).Run();
}

// Counts the elements a value grows to once names are replaced by their definitions. A list counts
// one for itself plus its contents: (a b) is 3, and if a is defined with size 10 it is 1 + 10 + 1
// = 12.
int FontData::ExpandedSize(const DataElement* value, int depth) const
{
    if (!value->mIsList) {
        const DualString& token = static_cast<const SingleDataElement*>(value)->mString;
        if (IsLiteralToken(token))
            return 1;
        auto it = mDefineSizes.find(ToUpperText(token));
        // The size was worked out when the name was defined, so nested definitions cost one lookup
        // instead of another walk. A word without a definition stands for itself and counts 1.
        return it == mDefineSizes.end() ? 1 : it->second;
    }
    int64_t total = 1;
    for (const auto& element : static_cast<const ListDataElement*>(value)->mElements) {
        // Beyond the depth limit a nested element counts as 1 without being entered, which bounds
        // the recursion.
        total += depth < kMaxListDepth ? ExpandedSize(element.get(), depth + 1) : 1;
        // Stops as soon as the cap is passed and returns cap + 1. That is enough for Run to refuse
        // the command, and it keeps stored sizes small enough for an int.
        if (total > kMaxExpandedElements)
            return kMaxExpandedElements + 1;
    }
    return static_cast<int>(total);
}

} // namespace Kova
