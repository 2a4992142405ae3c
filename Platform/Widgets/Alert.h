#pragma once

#include "Platform/Objects/Error.h"

class QWidget;

namespace kestrune {

/// A notice or a question, in plain text, shown as a sheet (a `QMessageBox`; see `Sheets`). Main thread only.
struct Alert {
    enum class Style { Warning, Informational, Critical };

    struct Answer {
        /// A position in `buttons`.
        int button = 0;
        bool isSuppressionChecked = false;
    };

    QString message;
    QString informativeText;
    /// The first is the default. None gives "OK".
    QStringList buttons;
    /// The button that Escape and closing stand for; by default the last.
    std::optional<int> escapeButton;
    Style style = Style::Warning;
    /// The alert has a suppression box unless this is empty.
    QString suppressionTitle;

    /// Shows the error's description, with its reason and recovery suggestion below.
    static Alert forError(const Error& error);

    /// Returns at once.
    void begin(QWidget* view, std::function<void(Answer)> handler = {}) const;
    /// Serves events until the alert is answered.
    Answer run(QWidget* view) const;
};

/// The title as it reads, with any ampersands of its own kept as text.
QString withoutMnemonic(QString title);
/// Gives each title a letter of its own that Alt types, the first letter of a word where it can.
QStringList withMnemonics(const QStringList& titles);

} // namespace kestrune
