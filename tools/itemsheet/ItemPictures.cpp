/*
 * Decodes the table's image rows into memory images and points each row's resource global at its
 * picture. The globals hold bare pointers while the returned list owns the images, so the list has
 * to outlive all drawing that reads them.
 */
#include "tools/itemsheet/ItemPictures.h"

#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

#include <algorithm>
#include <cstdlib>

namespace Kova {

// Loads every picture row of the table from the data folder into its global.
std::vector<std::unique_ptr<MemoryImage>> LoadItemPictures(const DataTable::ResourceTable& table,
                                                           const std::string& dataDir)
{
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    for (const DataTable::Row& row : table.Rows())
    {
        if (row.IsPathOnly() || row.mKind != "image" || row.mPath.empty())
            continue;
        ImageRequest request(dataDir + "/" + row.mPath, false);
        std::unique_ptr<ImageLib::Image> decoded = ReadPngImage(dataDir + "/" + row.mPath, request);
        Image** slot = ResourceIds::GetImageSlotById(row.mId);
        // A picture that does not decode, or an id with no global, is passed over without a
        // message.
        if (!decoded || !slot)
            continue;
        auto image = std::make_unique<MemoryImage>();
        image->SetFromDecodedImage(*decoded, nullptr);
        image->mNumRows = std::max(1, std::atoi(row.Word("rows", "1").c_str()));
        image->mNumCols = std::max(1, std::atoi(row.Word("cols", "1").c_str()));
        *slot = image.get();
        // Moving the owner leaves the image at the same address, so the global set above stays
        // valid.
        pictures.push_back(std::move(image));
    }
    return pictures;
}

} // namespace Kova
