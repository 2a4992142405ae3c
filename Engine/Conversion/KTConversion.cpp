/*
 * Holds the answer to one conversion question behind a mutex, since connectors on several threads
 * may share it. Setting the paths sorts them and picks the preferred one, which then gives the
 * cost and stands in for the path taken until one is recorded. Each accessor locks for itself and
 * hands out a copy, so a method that calls several of them sees each value intact but not
 * necessarily all from one moment.
 */
#include "Engine/Conversion/KTConversion.h"

#include "Engine/Actions/KTAbstractAction.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/TypeIdentifiers.h"

#include <algorithm>

namespace kestrune {

namespace {

// Tests one direction only, so a caller that does not care which side is the script form has to
// ask twice.
bool isScriptFormOf(const QString& scriptType, const QString& plainType)
{
    static constexpr std::pair<const char*, const char*> forms[] {
        { TypeId::ScriptText, TypeId::CocoaString },
        { TypeId::ScriptURL, TypeId::CocoaURL },
        { TypeId::ScriptAlias, TypeId::CocoaPath },
    };
    return std::ranges::any_of(forms, [&](const auto& form) {
        return TypeIdentifiers::equal(scriptType, form.first) && TypeIdentifiers::equal(plainType, form.second);
    });
}

} // namespace

KTConversion::KTConversion(QString inputType, QString outputType, std::optional<Paths> paths, Error error)
    : m_inputType(std::move(inputType))
    , m_outputType(std::move(outputType))
    , m_error(std::move(error))
{
    // Goes through the setter so that paths given at construction are sorted and a preferred one
    // is chosen.
    setPaths(std::move(paths));
}

std::shared_ptr<KTConversion> KTConversion::copy() const
{
    const std::lock_guard lock(m_mutex);
    auto copy = std::make_shared<KTConversion>(m_inputType, m_outputType, m_paths, m_error);
    // The constructor has already preferred the shortest path. Another choice is carried over only
    // if it is among the paths. No other thread knows the copy yet, so its own mutex is not
    // needed.
    if (m_paths && m_paths->contains(m_preferredPath))
        copy->m_preferredPath = m_preferredPath;
    return copy;
}

QString KTConversion::inputType() const
{
    return read(m_inputType);
}

void KTConversion::setInputType(const QString& type)
{
    write(m_inputType, type);
}

QString KTConversion::outputType() const
{
    return read(m_outputType);
}

void KTConversion::setOutputType(const QString& type)
{
    write(m_outputType, type);
}

Error KTConversion::error() const
{
    return read(m_error);
}

void KTConversion::setError(const Error& error)
{
    write(m_error, error);
}

std::optional<KTConversion::Paths> KTConversion::paths() const
{
    return read(m_paths);
}

void KTConversion::setPaths(std::optional<Paths> paths)
{
    const std::lock_guard lock(m_mutex);
    m_paths = std::move(paths);
    // Without a list the preferred path stays as it was.
    if (m_paths) {
        std::ranges::stable_sort(*m_paths, {}, &KTConversionPath::size);
        // An empty list gives an empty path here, which means that there is nothing to run.
        m_preferredPath = m_paths->value(0);
    }
}

KTConversionPath KTConversion::preferredPath() const
{
    return read(m_preferredPath);
}

void KTConversion::setPreferredPath(const KTConversionPath& path)
{
    write(m_preferredPath, path);
}

qsizetype KTConversion::preferredPathCount() const
{
    // The mutex is not recursive, so it must not be held across these getters. A string turned
    // into script text by one action costs 0, while script text turned into a path by one action
    // costs 1.
    const bool isFree = isScriptFormOf(inputType(), outputType()) || isScriptFormOf(outputType(), inputType());
    return isFree ? 0 : preferredPath().size();
}

KTConversionPath KTConversion::pathTaken() const
{
    return read(m_pathTaken).value_or(preferredPath());
}

void KTConversion::setPathTaken(const std::optional<KTConversionPath>& path)
{
    write(m_pathTaken, path);
}

QString KTConversion::description() const
{
    // An absent list prints as a null value and an empty one as an empty array, which keeps
    // failure and pass-through apart.
    const auto all = paths();
    Array described;
    for (const KTConversionPath& path : all.value_or(Paths()))
        described.append(Array(path));
    return formatString("InputType: %@\n\tOutputType: %@\n\tPaths: %@, PreferredPath: %@\n\tActualPath: %@\n",
        inputType(), outputType(), all ? Value(described) : Value(), Array(preferredPath()), Array(pathTaken()));
}

} // namespace kestrune
