#pragma once

#include "Platform/Objects/Error.h"

#include <mutex>

namespace kestrune {

class KTAbstractAction;

/// Conversion actions that run first to last, each on the output of the one before.
using KTConversionPath = QList<std::shared_ptr<KTAbstractAction>>;

/// The converter's answer for one pair of types.
///
/// With paths, the preferred one is to be run. With an empty list of paths, data passes unchanged. Without a list
/// there is no conversion, and `error` says why unless a type was missing from the question.
///
/// Shared between the converter's cache and the connectors. Safe on any thread.
class KTConversion : public Object {
public:
    using Paths = QList<KTConversionPath>;

    KTConversion(QString inputType, QString outputType, std::optional<Paths> paths, Error error = {});

    /// Has the same types, paths, preferred path and error, but no path taken.
    std::shared_ptr<KTConversion> copy() const;

    QString inputType() const;
    void setInputType(const QString& type);
    QString outputType() const;
    void setOutputType(const QString& type);

    Error error() const;
    void setError(const Error& error);

    /// Shortest first; equally long ones stay in the order in which they were given.
    std::optional<Paths> paths() const;
    /// Given a list, also makes its shortest path the preferred one.
    void setPaths(std::optional<Paths> paths);

    /// Empty when there is nothing to run.
    KTConversionPath preferredPath() const;
    void setPreferredPath(const KTConversionPath& path);
    /// The cost by which a connector chooses among conversions: the length of the preferred path, except that
    /// changing between a plain value and its script form is free.
    qsizetype preferredPathCount() const;

    /// The fallback path that last gave a result, else the preferred path.
    KTConversionPath pathTaken() const;
    void setPathTaken(const std::optional<KTConversionPath>& path);

    QString description() const override;

private:
    template <class T> T read(const T& member) const
    {
        const std::lock_guard lock(m_mutex);
        return member;
    }
    template <class T> void write(T& member, const T& value)
    {
        const std::lock_guard lock(m_mutex);
        member = value;
    }

    mutable std::mutex m_mutex;
    QString m_inputType;
    QString m_outputType;
    std::optional<Paths> m_paths;
    KTConversionPath m_preferredPath;
    std::optional<KTConversionPath> m_pathTaken;
    Error m_error;
};

} // namespace kestrune
