#pragma once

#include "Platform/Scripting/Bridge/ScriptingApplication.h"

#include <QHash>

namespace kestrune {

/// A connection to a scriptable application that also knows the codes of the terms in its dictionary, so that an
/// action can speak of "file track" or "location" whatever codes the application gives them.
///
/// The tables are read once, when the connection is made, and never change. Held by `std::shared_ptr`; safe on any
/// thread.
class KTSBApplication : public ScriptingApplication {
public:
    /// Null when there is no application bundle at the URL.
    static std::shared_ptr<KTSBApplication> withURL(const QUrl& url);
    static std::shared_ptr<KTSBApplication> withName(const QString& name);

    /// The bundle must not be null.
    explicit KTSBApplication(const std::shared_ptr<Bundle>& bundle);

    /// Each class's name by its code.
    const QHash<FourCharCode, QString>& classNamesForCodes() const { return m_classNamesForCodes; }
    /// The code of a class by its name and by each of its synonyms.
    const QHash<QString, FourCharCode>& codesForClassNames() const { return m_codesForClassNames; }
    /// The code of each property by its name. Where classes give one name two codes, the last class wins.
    const QHash<QString, FourCharCode>& codesForPropertyNames() const { return m_codesForPropertyNames; }

private:
    void loadCodes();

    QHash<FourCharCode, QString> m_classNamesForCodes;
    QHash<QString, FourCharCode> m_codesForClassNames;
    QHash<QString, FourCharCode> m_codesForPropertyNames;
};

} // namespace kestrune
