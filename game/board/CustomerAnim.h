#pragma once
// A second animated customer picture that follows a customer's moods: the
// DogBag's dog sitting beside its owner, and the still customer pictures of
// dialogs. Also the room pictures of a level, loaded by name.

#include <memory>
#include <string>

namespace Kova {

class Customer;
class Graphics;
class Image;
class ImageAnim;

class CustomerAnim
{
public:
    /// The animations of the picture with the resource id (the dog's own for
    /// its overlay picture, a still first cel for any other).
    explicit CustomerAnim(int imageId);
    virtual ~CustomerAnim();
    CustomerAnim(const CustomerAnim&) = delete;
    CustomerAnim& operator=(const CustomerAnim&) = delete;

    /// A still picture: the first idle cel at (x, y) plus the offset.
    void Draw(Graphics& g, int x, int y) const;
    /// The cel that fits the customer's mood, at (x, y) plus the offset.
    void DrawForCustomer(Graphics& g, const Customer& customer, int x, int y) const;
    /// The cel DrawForCustomer shows.
    int GetCelForCustomer(const Customer& customer) const;

    std::unique_ptr<ImageAnim> mImpatientAnim;
    std::unique_ptr<ImageAnim> mComplainAnim;
    std::unique_ptr<ImageAnim> mReactAnim;
    std::unique_ptr<ImageAnim> mIdleAnim;
    int mType = 0; ///< image id - 313
    std::unique_ptr<ImageAnim> mIntroAnim; ///< may be null
    int mOffsetX = 0;
    int mOffsetY = 0;
    std::unique_ptr<ImageAnim> mMenuAnim;

private:
    Image* GetImage() const;
    void DrawCel(Graphics& g, int cel, int x, int y, bool glow) const;
};

/// Loads a room picture of the level into the slot ("images/diners/" + name,
/// or the old set while that developer switch is on). The slot keeps its
/// picture when the path is unchanged and no reload is forced; an empty name
/// frees it.
void LoadRoomImage(Image*& slot, const std::string& name, bool forceReload = false);
/// The developer switch to the old room pictures.
extern bool gOldRoomImages;

/// Writes "_customers.txt" into the application-data folder: per customer
/// type the rows its picture needs, the rows it has spare and what they cost.
[[nodiscard]] bool WriteCustomerImageStats();

} // namespace Kova
