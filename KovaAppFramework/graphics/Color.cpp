/*
 * Gives access to a colour's channels by index and passes them in a fixed order to a DataSync.
 */
#include "KovaAppFramework/graphics/Color.h"

#include "OruLib/DataSync.h"

namespace Kova {

int& Color::operator[](int index)
{
    // Static, so the returned reference outlives the call; a value written through one bad index
    // is what the next one reads.
    static int scratch = 0;
    switch (index) {
    case 0:
        return mRed;
    case 1:
        return mGreen;
    case 2:
        return mBlue;
    case 3:
        return mAlpha;
    default:
        return scratch;
    }
}

int Color::operator[](int index) const
{
    switch (index) {
    case 0:
        return mRed;
    case 1:
        return mGreen;
    case 2:
        return mBlue;
    case 3:
        return mAlpha;
    default:
        return 0;
    }
}

void Color::SyncData(DataSync& sync)
{
    sync.SyncUInt8(mRed);
    sync.SyncUInt8(mGreen);
    sync.SyncUInt8(mBlue);
    sync.SyncUInt8(mAlpha);
}

} // namespace Kova
