#pragma once

#include <QScrollArea>

namespace kestrune {

struct KTDescriptionViewItem;

/// The pane that describes an action or a variable: its icon, name and summary, and a labelled line for each further
/// text that it has. All of it is shown as plain text.
class KTDescriptionViewController : public QScrollArea {
public:
    explicit KTDescriptionViewController(QWidget* parent = nullptr);

    /// Null empties the pane.
    void setDescriptionViewItem(const KTDescriptionViewItem* item);
};

} // namespace kestrune
