#pragma once

#include <QCompleter>

class QKeyEvent;
class QStringListModel;

namespace kestrune {

/// The list of completions below a token field's caret. Nothing in it is selected at first, so that the user can type
/// on and press Return as if it were not there. The field owns it.
class TokenCompleter : public QCompleter {
public:
    explicit TokenCompleter(QWidget& field);

    /// `caret` is in the field's coordinates. No completions close the list.
    void offer(const QStringList& completions, QRect caret);
    /// Whether the key, which the field gets first, is for the list.
    bool takesKey(const QKeyEvent& event);

private:
    QStringListModel* m_completions;
};

} // namespace kestrune
