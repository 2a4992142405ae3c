#include "Hosts/Editor/InstallSheet.h"

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Hosts/Editor/EditorResources.h"
#include "Platform/System/Files.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrune {

InstallSheet::InstallSheet(const KTWorkflowPersonality& kind, const QString& proposedName)
    : m_name(new QLineEdit(proposedName))
{
    setWindowTitle(editorText("Install %@", kind.displayLabel()));

    auto* explanation = new QLabel(kind.infoStringForInstallation());
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setMinimumWidth(fontMetrics().averageCharWidth() * 56);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* install = buttons->addButton(editorText("Install"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A hidden item would be installed and never listed.
    connect(m_name, &QLineEdit::textChanged, install,
        [this, install] { install->setEnabled(Files::isPlainName(name()) && !name().startsWith(u'.')); });

    auto* layout = new QFormLayout(this);
    layout->setVerticalSpacing(12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addRow(explanation);
    layout->addRow(editorText("&Name:"), m_name);
    layout->addRow(buttons);
    install->setDefault(true);
    m_name->selectAll();
}

QString InstallSheet::name() const
{
    return m_name->text().trimmed();
}

} // namespace kestrune
