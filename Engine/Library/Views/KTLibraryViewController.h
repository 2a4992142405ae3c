#pragma once

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/Predicates/Predicate.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QWidget>

class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace kestrune {

class KTGroup;
class KTLibraryBrowser;
struct KTAssetKind;

/// The library pane: a tab of actions and a tab of variables, a search field, and the menu that manages groups.
///
/// When the user picks what is selected, the pane sends `KTAddActionsCommand` or `KTAddVariablesCommand` up the
/// responder chain. It takes "find", "displayActions", "displayVariables", "displayActionsByApplication",
/// "displayActionsByCategory", "toggleDescriptionView", "addGroup", "addSmartGroup", "editGroup" and "removeGroups".
class KTLibraryViewController : public QWidget, public Responder {
public:
    explicit KTLibraryViewController(QWidget* parent = nullptr);

    bool isShowingActions() const;
    bool isShowingVariables() const { return !isShowingActions(); }
    /// Switching tabs clears the search.
    void displayActions();
    void displayVariables();
    void displayActionsByApplication();
    void displayActionsByCategory();
    KTLibraryBrowser& currentBrowser() const;
    /// What the search field's text lists in the tab that is shown.
    Predicate predicateForSearchString(const QString& searchString) const;

    KTAbstractActionList selectedActions() const;
    KTVariableList selectedVariables() const;
    /// Shows the installed action, in the last of the library's groups that holds it.
    void selectAction(const QString& bundleIdentifier);

    /// Puts the keyboard into the search field.
    void find();
    void toggleDescriptionView();

    /// What is selected on both tabs.
    Dictionary encodeRestorableState() const;
    void restoreState(const Dictionary& state);

    std::optional<Command> commandNamed(const QString& name) override;

private:
    QWidget* createHeader();
    QWidget* createStatusBar();
    KTLibraryBrowser* addBrowser(const KTAssetKind& kind);
    KTLibraryBrowser& variablesBrowser();
    void displayBrowser(KTLibraryBrowser& browser);
    void updateDescriptionButton();
    void popUpMenuInOutline(QPoint point);

    QStackedLayout* m_tabs;
    KTLibraryBrowser* m_actionsBrowser = nullptr;
    /// Made when it is first needed.
    KTLibraryBrowser* m_variablesBrowser = nullptr;
    QToolButton* m_actionsButton;
    QToolButton* m_variablesButton;
    QLineEdit* m_searchField;
    QToolButton* m_toggleDescriptionButton;
    QMenu* m_libraryMenu;
    /// While the menu is open on a group, which then takes a new group as its child.
    std::shared_ptr<KTGroup> m_clickedGroup;
    Subscription m_additionObservation;
};

} // namespace kestrune
