#pragma once

#include "Engine/Actions/KTDescriptionViewItem.h"

#include <QScrollArea>

#include <optional>

namespace kestrune {

/// The pane that describes an action or a variable: its icon, name and summary, and a labelled line for each further
/// text that it has. All of it is shown as plain text.
class KTDescriptionViewController : public QScrollArea {
public:
    explicit KTDescriptionViewController(QWidget* parent = nullptr);

    /// Null empties the pane. The item that it shows already leaves it as it is, scrolled and selected.
    void setDescriptionViewItem(const KTDescriptionViewItem* item);

private:
    std::optional<KTDescriptionViewItem> m_item;
};

} // namespace kestrune
