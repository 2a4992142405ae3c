#pragma once

#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/UndoManager.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QMimeData>
#include <QScrollArea>

class QMessageBox;

namespace kestrune {

/// A window with a workflow view, bound as a host binds it. Actions are named by one letter each:
///
/// A, B, C, D and S pass their input on, and F fails. W warns and suggests S; X warns and suggests nothing. Z is
/// deprecated, and Q is quarantined.
class EditorTest : public testing::Test, public KTWorkflowControllerDelegate {
protected:
    void SetUp() override;
    void TearDown() override;
    std::shared_ptr<UndoManager> documentUndoManager() override { return undoManager; }

    static KTWorkflow::Actions make(const QString& names);
    /// As the library writes it.
    static std::unique_ptr<QMimeData> pasteboardWith(const QString& names);
    /// Replaces the actions, and leaves nothing to undo.
    void fill(const QString& names);
    /// The names of the workflow's actions, in lower case for a disabled one. The boxes must agree.
    QString order() const;
    KTActionView* box(qsizetype index) const { return view->actionViews().at(index); }
    void select(const QString& names);
    QString selection() const;
    /// Serves events until the boxes have their places.
    void settle() const;

    /// These answer what the source of the drag is told. The drag goes to the gap before the box at the index.
    Qt::DropAction dragTo(const QMimeData& pasteboard, qsizetype index);
    Qt::DropAction drop(const QMimeData& pasteboard, qsizetype index);

    /// Waits for the window's sheet.
    QMessageBox& sheet() const;
    void press(const QString& button) const;
    bool hasSheet() const;

    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();
    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    std::shared_ptr<KTWorkflowController> controller = std::make_shared<KTWorkflowController>();
    QScrollArea window;
    KTWorkflowView* view = new KTWorkflowView;
    QString quarantinedBundle;
    int beeps = 0;

private:
    QPoint gapBefore(qsizetype index) const;

    Subscription m_beepReplacement;
};

} // namespace kestrune
