#pragma once

#include "Platform/Predicates/Predicate.h"

#include <QScrollArea>

namespace kestrune {

class PredicateEditor;

/// The criteria of the smart-group sheet: a scrolling predicate editor with the rows for actions. Main thread only.
class KTSmartGroupsPredicateViewController : public QScrollArea {
public:
    explicit KTSmartGroupsPredicateViewController(QWidget* parent = nullptr);

    std::optional<Predicate> criteria() const;
    /// Without criteria the editor offers one row to fill in.
    void setCriteria(const std::optional<Predicate>& criteria);

    QSize sizeHint() const override;

private:
    PredicateEditor* m_editor;
};

} // namespace kestrune
