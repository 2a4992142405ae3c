/*
 * Finds an application bundle by URL or by name, connects to it and indexes its scripting
 * dictionary by code and by name. Both lookups end in withURL, and the constructor fills the
 * tables before anyone can read them.
 */
#include "Engine/Conversion/ScriptingBridge/KTSBApplication.h"

#include "Platform/System/Applications.h"
#include "Platform/System/Bundle.h"

namespace kestrune {

std::shared_ptr<KTSBApplication> KTSBApplication::withURL(const QUrl& url)
{
    // A URL that is not a local file has an empty path here and so gives null.
    const QString path = url.toLocalFile();
    const auto bundle = path.isEmpty() ? nullptr : Bundle::atPath(path);
    return bundle ? std::make_shared<KTSBApplication>(bundle) : nullptr;
}

std::shared_ptr<KTSBApplication> KTSBApplication::withName(const QString& name)
{
    const auto installed = Applications::withName(name);
    return installed ? withURL(QUrl::fromLocalFile(installed->path)) : nullptr;
}

KTSBApplication::KTSBApplication(const std::shared_ptr<Bundle>& bundle) : ScriptingApplication(bundle)
{
    loadCodes();
}

void KTSBApplication::loadCodes()
{
    for (const ScriptingDictionary::Class& scriptingClass : dictionary().classes()) {
        m_classNamesForCodes.insert(scriptingClass.code, scriptingClass.name);
        m_codesForClassNames.insert(scriptingClass.name, scriptingClass.code);
        // Synonyms lead to the code only; looking up the code gives the class's main name.
        for (const QString& synonym : scriptingClass.synonyms)
            m_codesForClassNames.insert(synonym, scriptingClass.code);
        for (const ScriptingDictionary::Term& property : scriptingClass.properties)
            m_codesForPropertyNames.insert(property.name, property.code);
    }
}

} // namespace kestrune
