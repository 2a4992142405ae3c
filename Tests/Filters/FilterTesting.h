#pragma once

#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"
#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"
#include "Platform/Predicates/Rows/MergedRowTemplates.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

/// "2014-05-14" or "2014-05-14T12:00", in UTC. A `ManualClock` starts at the latter, a Wednesday.
inline QDateTime at(const QString& text)
{
    return QDateTime::fromString(text + (text.contains(u'T') ? "Z" : "T00:00Z"), Qt::ISODate);
}

/// The titles of the editor's pop-up of properties, with an empty one for a separator.
inline QString propertyMenu(const RowTemplates& templates)
{
    const MergedRowTemplates merged(templates);
    QStringList titles;
    for (const RowControl::Item& item : merged.choices(*merged.firstRow(false), 0))
        titles.append(item.title);
    return titles.join(u'|');
}

/// The number of an enumerator's code, as the applications' objects give it.
inline qint64 code(const char (&text)[5])
{
    return _KTRowTemplateFactory::enumeratorItem("", text).value.toInteger();
}

} // namespace kestrune
