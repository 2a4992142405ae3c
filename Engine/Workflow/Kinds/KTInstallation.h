#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Platform/Objects/Assertion.h"

#include <QDir>

// What the kinds that install their workflows have in common.

namespace kestrune {

/// Without "." and ".." and without a trailing slash, so that two URLs of one bundle are equal.
inline QUrl KTStandardizedFileURL(const QUrl& url)
{
    return url.isLocalFile() ? QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile())) : url;
}

/// The metadata as the kind's own class. Any other is a programming error, and gives null.
template <class Own, class Given> Own* KTRequireMetaData(Given* metaData, const char* complaint)
{
    auto* own = dynamic_cast<Own*>(metaData);
    if (!own)
        assertionFailure(complaint);
    return own;
}

} // namespace kestrune
