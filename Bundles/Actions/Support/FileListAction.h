#pragma once

#include "Bundles/Actions/Support/ListAction.h"

#include <functional>

namespace kestrune {

/// An action whose list holds file names, which it adds to its input as paths. The names are stored with a tilde
/// for the home folder, so that the workflow also works for someone else. Files are added with the add button or
/// by a drop; a filter, if given, says which of them the list takes. Runs on the thread of the workflow's run.
class FileListAction : public ListAction {
public:
    /// The parameter that stores the list, and which paths it takes (all when empty).
    explicit FileListAction(QString parameterKey, std::function<bool(const QString& path)> accepts = {});

    /// The input, then the listed files that exist; a missing one is logged and left out.
    Value runWithInput(const Value& input, Error* error) override;

    /// What the add button chose, of which the files the list takes are added once each.
    std::optional<Value> performMessage(const QString& message, const Value& argument) override;

    QStringList itemsPasteboardTypes() const override;
    Array itemsFromPasteboard(const QMimeData& pasteboard, const QStringList& types) override;

    Image iconOfItem(const Value& item) const override;

private:
    QStringList namesForPaths(const Value& paths) const;
    QStringList fileNames() const { return parameters()[m_parameterKey].toStringList(); }

    const QString m_parameterKey;
    const std::function<bool(const QString&)> m_accepts;
};

} // namespace kestrune
