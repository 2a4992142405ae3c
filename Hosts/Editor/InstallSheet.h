#pragma once

#include <QDialog>

class QLineEdit;

namespace kestrune {

class KTWorkflowPersonality;

/// Says what installing a workflow of a plug-in kind does, and asks for its name. The kind decides the folder.
class InstallSheet : public QDialog {
public:
    InstallSheet(const KTWorkflowPersonality& kind, const QString& proposedName);

    /// Without an extension. Once the sheet is accepted it can serve as a file name.
    QString name() const;

private:
    QLineEdit* m_name;
};

} // namespace kestrune
