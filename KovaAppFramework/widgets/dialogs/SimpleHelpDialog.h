#pragma once
// A skinned dialog with up to three columns of text lines and one Ok button.

#include <vector>

#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

/// A modal dialog showing columns of lines side by side.
class SimpleHelpDialog : public SimpleDialog {
public:
    static constexpr int kColumnCount = 3;

    /// Modal, no body text, one button labelled "Ok".
    SimpleHelpDialog(int id, const DualString& header);

    /// The column later lines go to, limited to 0..2.
    void SetColumn(int column);
    void AddLine(const DualString& text);
    /// Sizes the dialog to its columns; with centre it is centred in the application.
    void Layout(bool centre);

    void Draw(Graphics* g) override;

    int mCurColumn = 0;
    int mColumnWidths[kColumnCount] = {};
    std::vector<DualString> mColumns[kColumnCount];
};

} // namespace Kova
