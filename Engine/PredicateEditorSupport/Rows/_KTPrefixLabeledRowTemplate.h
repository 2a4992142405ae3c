#pragma once

#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

/// An ordinary row whose field follows a fixed word, such as "other". The word is a pop-up, so it joins the constants
/// that another row offers for the same property.
class _KTPrefixLabeledRowTemplate : public ComparisonRowTemplate {
public:
    _KTPrefixLabeledRowTemplate(ComparisonRowTemplate row, const QString& label);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTPrefixLabeledRowTemplate>(*this); }

    QString label() const { return m_views[2].selectedTitle(); }
    void setLabel(const QString& label) { m_views[2] = RowControl::title(label); }
};

} // namespace kestrune
