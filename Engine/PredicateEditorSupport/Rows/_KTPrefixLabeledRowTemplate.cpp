/*
 * Adds a fixed word to a copy of an ordinary row, before its field.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTPrefixLabeledRowTemplate.h"

namespace kestrune {

_KTPrefixLabeledRowTemplate::_KTPrefixLabeledRowTemplate(ComparisonRowTemplate row, const QString& label)
    : ComparisonRowTemplate(std::move(row))
{
    // label() and setLabel() address this same index 2.
    insertView(2, RowControl::title(label));
}

} // namespace kestrune
