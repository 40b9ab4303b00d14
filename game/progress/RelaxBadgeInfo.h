#pragma once
// One relax badge: a relax-money threshold with its picture and label.

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/RefCount.h"

#include <memory>

namespace Kova {

class Graphics;

/// One of the 20 relax badges of the trophy manager.
class RelaxBadgeInfo : public RefCount
{
public:
    RelaxBadgeInfo() = default;
    ~RelaxBadgeInfo() override = default;

    /// Draws the picture centred on centreX with its top at y and, above
    /// threshold 0, the money label whose top is labelY.
    void Draw(Graphics& g, int centreX, int y, int labelY) const;
    /// The picture's height; 0 without a picture.
    int GetImageHeight() const;
    /// The label font's height when the badge has a label, else 0.
    int GetLabelHeight() const;
    /// Takes a picture owned elsewhere (a resource or a cached recolouring).
    void SetSharedPicture(Image* picture, int variant);
    /// Takes a picture of its own.
    void SetOwnPicture(std::unique_ptr<MemoryImage> picture);
    /// Forgets the picture (deleting it when owned); variant back to 3.
    void ForgetPicture();

    Image* mPicture = nullptr; ///< none until first needed
    int mNextThreshold = 0;    ///< 0 for the last badge
    bool mOwnsPicture = false; ///< only badge 0's text picture
    int mPrevThreshold = 0;    ///< 0 for the first badge
    int mThreshold = 0;        ///< relax money needed
    int mVariant = 3;          ///< 1 recoloured, 0 plain or text, 3 none chosen

private:
    std::unique_ptr<MemoryImage> mOwnedPicture;
};

} // namespace Kova
