#pragma once

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Variables/KTVariable.h"

#include <QWidget>

namespace kestrune {

class KTLibraryViewController;

/// What the application's responders are sent when the panel closes. The sender's property of the second name is false.
inline constexpr char KTSetShowingLibraryCommand[] = "setShowingLibrary";
inline constexpr char KTShowingLibraryProperty[] = "showingLibrary";
/// The user default that keeps the panel's frame.
inline constexpr char KTLibraryPanelPosition[] = "KTLibraryPanelPosition";

/// A library pane in a floating panel. What the user picks in it is sent to the application's responders, with the pane
/// as the sender. Main thread only.
class KTLibraryPanel : public QWidget {
public:
    /// Lasts as long as the process.
    static KTLibraryPanel& sharedLibraryPanel();
    /// For tests only: the next call makes a fresh panel, as a new process would. The one before goes.
    static void resetSharedForTesting();
    /// Takes the frame that was saved last. A program uses the shared one.
    KTLibraryPanel();

    KTAbstractActionList selectedActions() const;
    KTVariableList selectedVariables() const;

    /// These bring the panel to the front too.
    void displayActions();
    void displayVariables();
    void displayActionsByApplication();
    void displayActionsByCategory();
    void orderFront();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent*) override { saveFrame(); }
    void resizeEvent(QResizeEvent*) override { saveFrame(); }

private:
    void saveFrame();

    KTLibraryViewController* m_libraryViewController;
};

/// Brings the shared panel to the front. A menu item as the sender hides it when it is showing already.
void orderFrontKestruneLibraryPanel(const QObject* sender = nullptr);

} // namespace kestrune
