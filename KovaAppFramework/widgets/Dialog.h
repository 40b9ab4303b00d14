#pragma once
// The dialog as the application sees it: an id, modality, a result and a
// wait for that result. The controls module builds its frame, text and
// buttons on top of this.

#include <climits>

#include "KovaAppFramework/widgets/ButtonListener.h"
#include "KovaAppFramework/widgets/DialogListener.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

/// A top-level widget with an id that reports its buttons to a DialogListener.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int kNoResult = INT_MAX;

    Dialog(Image* frameImage, Image* buttonImage, int id, bool isModal, const DualString& title,
           const DualString& body, const DualString& footer, int buttonMode);

    /// The height the dialog needs at this width.
    virtual int MeasureHeight(int width);
    virtual bool IsModal() { return mIsModal; }
    /// Steps the application's loop until the dialog is answered or gone; answers mResult.
    virtual int RunUntilClosed(bool killAfterwards);
    using ButtonListener::ButtonDown;
    /// Reports dialog buttons (1000-1002) to the listener.
    void ButtonDown(int id) override;
    /// Stores the result, then reports it.
    void ButtonActivated(int id) override;

    Widget* mDefaultFocus = nullptr;
    DialogListener* mDialogListener;
    Image* mFrameImage;
    Image* mButtonImage;
    int mId;
    bool mIsModal;
    int mResult = kNoResult;
    DualString mTitle;
    DualString mBody;
    DualString mFooter;
    int mButtonMode;
    bool mPassAllButtons = false;

private:
    bool AcceptsButton(int id) const;
};

} // namespace Kova
