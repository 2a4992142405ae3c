#pragma once

#include "Platform/System/Image.h"

#include <QStringList>

namespace kestrune {

/// What the library's description pane says about an action or a variable. Plain data; an empty text is left out.
struct KTDescriptionViewItem {
    Image image;
    QString name;
    QString summary;
    QString input;
    QString alert;
    QString note;
    QString options;
    QString requirements;
    QString output;
    QString version;
    QString website;
    QString copyright;
    QStringList replacementItemNames;
    QStringList relatedItemNames;
    /// Display names.
    QStringList inputTypes;
    QStringList outputTypes;
    bool isDeprecated = false;

    /// The replacement suggestion, and then the summary.
    QString summaryDescription() const;
    QString replacementSuggestion() const;
    /// The names of the types, and then the text.
    QString inputDescription() const;
    QString outputDescription() const;
    QString relatedItemsDescription() const;

    bool operator==(const KTDescriptionViewItem&) const = default;
};

} // namespace kestrune
