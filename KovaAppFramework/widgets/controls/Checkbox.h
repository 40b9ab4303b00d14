#pragma once
// A two-state box drawn from two images, two cells of one image or plain
// colours, telling a CheckboxListener when it is toggled.

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

/// Told every toggle of a checkbox.
class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    virtual void CheckboxToggled(int id, bool checked) = 0;
};

/// A checkbox; any mouse button toggles it.
class Checkbox : public Widget {
public:
    /// Images are not owned; the listener may be null.
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    /// Stores the state; tells the listener only when asked.
    virtual void SetChecked(bool checked, bool tellListener = true);
    virtual bool IsChecked() { return mChecked; }

    using Widget::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;
    /// Changes only through input.
    int GetIdleUpdates() override { return kIdleForever; }
    void Draw(Graphics* g) override;

    CheckboxListener* mListener;
    int mId;
    int mClickSoundId = -1;
    bool mChecked = false;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    Rect mCheckedRect; ///< a width above 0 switches to drawing cells of mUncheckedImage
    Rect mUncheckedRect;
    Color mOutlineColor{255, 255, 255};
    Color mBkgColor{80, 80, 80};
    Color mCheckColor{255, 255, 0};
};

} // namespace Kova
