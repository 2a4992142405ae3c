/*
 * Finds the object that stands for a file in a table from paths to objects, which the first path
 * of a run fills and later ones reuse. `runWithInput` clears the table before and after the base
 * class's run.
 */
#include "Bundles/Conversions/Support/FileObjectsConversion.h"

#include <QDir>

namespace kestrune {

Value FileObjectsConversion::runWithInput(const Value& input, Error* error)
{
    m_objectsByPath.reset();
    Value output = KTAliasToSBObjectConversionAction::runWithInput(input, error);
    m_objectsByPath.reset();
    return output;
}

std::shared_ptr<ScriptingApplication> FileObjectsConversion::scriptingBridgeApplication()
{
    return ApplicationTerms::of(*this).connect();
}

bool FileObjectsConversion::isTypeValidForObject(const ScriptingObject& object)
{
    return isOfTermsClass(*this, object);
}

std::optional<ScriptingObject> FileObjectsConversion::sbObjectForPath(const QString& path)
{
    const auto application = std::dynamic_pointer_cast<KTSBApplication>(sbApplication());
    if (!application)
        return std::nullopt;
    const QString file = QDir::cleanPath(path);
    // The helper returns its result by value, so this is a copy of the table, cheap because QHash
    // shares its data.
    const auto& objects = withoutDelegate(
        *application, [&]() -> auto& { return objectsByPath(*application); });
    const auto found = objects.find(file);
    return found == objects.end() ? std::nullopt : std::optional(*found);
}

const QHash<QString, ScriptingObject>& FileObjectsConversion::objectsByPath(KTSBApplication& application)
{
    if (m_objectsByPath)
        return *m_objectsByPath;
    const ApplicationTerms terms = ApplicationTerms::of(*this);
    const FourCharCode classCode = application.codesForClassNames().value(terms.className);
    // Set before the loop, so that finding no objects leaves an empty table, not an unset one that
    // every path would fill again.
    m_objectsByPath.emplace();
    for (const ScriptingObject& object : application.root().elements(classCode).value_or(QList<ScriptingObject>())) {
        const QString file = fileOf(application, object, terms.property);
        // Keys are cleaned like the path looked up. Of two objects with one file, the later stays.
        if (!file.isEmpty())
            m_objectsByPath->insert(QDir::cleanPath(file), object);
    }
    return *m_objectsByPath;
}

} // namespace kestrune
