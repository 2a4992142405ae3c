#pragma once

#include <QString>

namespace kestrune {

/// A question or a notice for the user. Plain data: a `KTWorkflowWindow` shows it.
struct KTAlert {
    enum class Style { Warning, Informational, Critical };
    enum class Button { Other = -1, Alternate = 0, Default = 1 };

    struct Answer {
        /// Closing the alert counts as the alternate button.
        Button button = Button::Alternate;
        bool isSuppressionChecked = false;
    };

    QString message;
    QString informativeText;
    /// "OK" when empty. Either of the other two is left out when empty.
    QString defaultButton;
    QString alternateButton;
    QString otherButton;
    Style style = Style::Warning;
    bool showsSuppressionButton = false;
    /// The usual title when empty.
    QString suppressionTitle;
};

} // namespace kestrune
