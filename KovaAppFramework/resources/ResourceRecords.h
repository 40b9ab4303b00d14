#pragma once

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/graphics/SharedImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"

#include <map>
#include <memory>
#include <string>

namespace Kova {

class SoundManager;

// The kinds of manifest resource, as BaseRes::mType holds them.
enum ResourceType : int { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

// One resource declared by the manifest: where it comes from, its group and
// the flags every kind shares. The manager owns every record for its whole
// life; the type maps and group lists point at them.
class BaseRes {
public:
    explicit BaseRes(int type) : mType(type) {}
    virtual ~BaseRes() = default;
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;

    // Releases the loaded object; the record stays declared.
    virtual void DeleteResource() {}
    // Restores the kind's attribute defaults before a redefinition.
    virtual void ResetAttributes() {}
    // True when the object is loaded (or a placeholder stands for it).
    virtual bool IsLoaded() const = 0;

    int mType;
    int mTexGroup = 0;
    std::string mId;
    std::string mResGroup;
    std::string mPath;                                 // resolved, or "!..." as written
    std::map<std::string, std::string> mXMLAttributes; // kept only with saveattr on
    bool mFromProgram = false;                         // "!program": supplied by the program
    bool mEmptyPath = false;                           // "!empty": a placeholder is made
    bool mReload = false;
    bool mDelay = false;
    int mFailCount = 0;
};

// An image resource and the settings applied to the loaded image.
class ImageRes : public BaseRes {
public:
    ImageRes() : BaseRes(ResType_Image) {}
    ~ImageRes() override { DeleteResource(); }
    void DeleteResource() override { mImage.Release(); }
    void ResetAttributes() override;
    bool IsLoaded() const override { return !mImage.IsEmpty(); }

    SharedImageHandle mImage;
    std::string mAlphaImage;
    std::string mAlphaGridImage;
    std::string mVariant;
    int mFlags = 0;
    bool mLookForAlpha = true;
    bool mPalettize = false;
    bool mDDSurface = false;
    bool mPurgeBits = false;
    int mRows = 1;
    int mCols = 1;
    int mMinAlpha16 = 0;
    uint32_t mAlphaColor = 0xFFFFFF;
    ImageAnim mAnimInfo;
};

// A sound resource: the sound manager's id once loaded.
class SoundRes : public BaseRes {
public:
    // Sound ids that are no sound manager id.
    static constexpr int kNotLoaded = -1;
    static constexpr int kEmpty = -2;

    explicit SoundRes(SoundManager* sounds) : BaseRes(ResType_Sound), mSounds(sounds) {}
    ~SoundRes() override { DeleteResource(); }
    void DeleteResource() override;
    bool IsLoaded() const override { return mSoundId != kNotLoaded; }

    SoundManager* mSounds; // where a loaded id is released
    int mSoundId = kNotLoaded;
    double mVolume = -1.0; // negative: the sound manager's default
    int mPan = 0;          // 0: the default
};

// A font resource: an image font from a descriptor (and optionally a picture),
// a system font, or a copy of another font resource.
class FontRes : public BaseRes {
public:
    FontRes() : BaseRes(ResType_Font) {}
    ~FontRes() override { DeleteResource(); }
    void DeleteResource() override;
    bool IsLoaded() const override { return mFont != nullptr; }

    std::unique_ptr<Font> mFont;
    std::unique_ptr<Image> mImage; // the picture a font was built from
    std::string mImagePath;
    std::string mTags;
    float mScale = 1.0f;
    bool mPurgeBits = false;
    bool mSysFont = false;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    int mShadowX = 0;
    int mShadowY = 0;
    uint32_t mShadowColor = 0;
    uint32_t mOutlineColor = 0;
    int mSize = 0;
    int mOutline = 0;
};

} // namespace Kova
