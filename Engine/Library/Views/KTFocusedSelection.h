#pragma once

#include <QObject>

class QAbstractItemView;

namespace kestrune {

/// Makes a list show whether it has the keyboard: its selected rows are drawn in the highlight colour while it has,
/// and in a muted one while another control has it, as the selection of a window in the background is.
///
/// Owned by the list it watches. Main thread only.
class KTFocusedSelection : public QObject {
public:
    explicit KTFocusedSelection(QAbstractItemView& view);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QAbstractItemView& m_view;
};

} // namespace kestrune
