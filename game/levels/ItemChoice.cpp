/*
 * Answers two separate questions about a record: which types it lists as orderable, and which
 * types its sample dish shows; neither answer consults the other.
 */
#include "game/levels/ItemChoice.h"

#include "game/items/ComplexItem.h"

#include <algorithm>

namespace Kova {

bool ItemChoice::HasItemType(ItemType type) const
{
    return type == mMainType || std::find(mExtraTypes.begin(), mExtraTypes.end(), type) != mExtraTypes.end();
}

bool ItemChoice::SampleContains(ItemType type) const
{
    if (!mSample)
        return false;
    if (mSample->IsComplex())
        return static_cast<ComplexItem*>(mSample.Get())->GetCount(type) > 0;
    return mSample->mType == type;
}

} // namespace Kova
