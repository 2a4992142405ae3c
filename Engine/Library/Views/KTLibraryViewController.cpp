/*
 * Builds the library pane: a header with tab buttons and search, a stack of browsers, and a bar
 * with the library menu and the description button. Clicks, the menu and outside callers meet in
 * the same display methods and commands, which act on the browser that `currentBrowser` finds on
 * top of the stack. The actions browser is made with the pane, the one for variables when it is
 * first needed. `displayBrowser` keeps the stack, the tab buttons, the search field and the
 * description button in agreement, so tabs are switched through it.
 */
#include "Engine/Library/Views/KTLibraryViewController.h"

#include "Application/Views/KTSplitView.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Controls/KTGlossyStatusView.h"
#include "Engine/Editor/Views/Controls/KTGradientBackgroundView.h"
#include "Engine/Library/KTLibrary.h"
#include "Engine/Library/Views/KTLibraryBrowser.h"
#include "Engine/Library/Views/KTLibraryOutlineView.h"
#include "Engine/Library/Views/KTLibraryTableView.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStackedLayout>
#include <QToolButton>

namespace kestrune {
namespace {

using Style = KTLibrary::OrganizationStyle;

QIcon libraryIcon(const QString& name)
{
    return iconFor(KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed(name, "pdf", KTImageSize::Small));
}

QToolButton* createButton(const QString& title)
{
    auto* button = new QToolButton;
    button->setText(title);
    button->setAutoRaise(true);
    return button;
}

template <class T> QList<std::shared_ptr<T>> selectedIn(const KTLibraryBrowser* browser)
{
    // A null browser is the variables tab before its first use, and gives an empty list.
    QList<std::shared_ptr<T>> selected;
    for (const auto& asset : browser ? browser->tableView().selectedAssets() : KTGroup::Assets())
        selected.append(std::dynamic_pointer_cast<T>(asset));
    return selected;
}

} // namespace

KTLibraryViewController::KTLibraryViewController(QWidget* parent)
    : QWidget(parent)
    , m_tabs(new QStackedLayout)
    , m_actionsButton(createButton(KTLocalized("Actions")))
    , m_variablesButton(createButton(KTLocalized("Variables")))
    , m_searchField(new QLineEdit)
    , m_toggleDescriptionButton(createButton({}))
    , m_libraryMenu(new QMenu(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(createHeader());
    layout->addLayout(m_tabs, 1);
    // No focus proxy: making the search field one cuts the pane's controls out of the round that Tab makes of the
    // window. `find` gives it the keyboard instead.

    m_actionsBrowser = addBrowser(KTAssetKind::actions());
    // After the browser, so that Tab goes from the search on to its lists and only then to the bar's buttons.
    layout->addWidget(createStatusBar());
    // Needs the browser in `m_tabs`, as `currentBrowser` dereferences the stack's current widget.
    // It also gives the description button its first icon and title.
    displayActions();

    // The library, which the browser has made by now, hears of it first and files the action.
    m_additionObservation = NotificationCenter::observe(
        KTActionRegistryDidAddActionNotification, [this](const Notification& notification) {
            if (const auto action = notification.object["KTAction"].as<KTAbstractAction>())
                selectAction(action->bundleIdentifier());
        });
}

QWidget* KTLibraryViewController::createHeader()
{
    for (QToolButton* button : { m_actionsButton, m_variablesButton }) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
    }
    // `clicked` comes from the user alone, so the `setChecked` in `displayBrowser` does not call
    // back into these methods.
    connect(m_actionsButton, &QToolButton::clicked, this, &KTLibraryViewController::displayActions);
    connect(m_variablesButton, &QToolButton::clicked, this, &KTLibraryViewController::displayVariables);

    m_searchField->setPlaceholderText(KTLocalized("Search"));
    m_searchField->setAccessibleName(KTLocalized("Search"));
    m_searchField->setClearButtonEnabled(true);
    connect(
        m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) { currentBrowser().search(text); });
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        // Return takes the keyboard from the search to its results; with none, it stays in the
        // field so that the text can be changed.
        if (KTLibraryTableView& table = currentBrowser().tableView(); !table.assets().isEmpty())
            table.setFocus();
    });

    auto* header = new KTGradientBackgroundView;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(6, 4, 6, 5);
    layout->setSpacing(4);
    layout->addWidget(m_actionsButton);
    layout->addWidget(m_variablesButton);
    layout->addWidget(m_searchField, 1);
    return header;
}

QWidget* KTLibraryViewController::createStatusBar()
{
    // Each command string must match a name in `commandNamed`, which supplies the work and the
    // check of whether the item applies. The titles are free to change.
    const auto addItem = [this](const QString& title, const char* command) {
        return ResponderChain::addItem(*m_libraryMenu, title, command, this);
    };
    addItem(KTLocalized("New Group"), "addGroup");
    addItem(KTLocalized("New Smart Group…"), "addSmartGroup");
    addItem(KTLocalized("Edit Group"), "editGroup");
    addItem(KTLocalized("Remove Group…"), "removeGroups");
    m_libraryMenu->addSeparator();
    // One arrangement or the other: the menu draws them as choices.
    auto* arrangements = new QActionGroup(m_libraryMenu);
    for (const auto& [title, command] :
        { std::pair(KTLocalized("Arrange Actions by Category"), "displayActionsByCategory"),
            std::pair(KTLocalized("Arrange Actions by Application"), "displayActionsByApplication") }) {
        QAction* item = addItem(title, command);
        item->setCheckable(true);
        arrangements->addAction(item);
    }

    QToolButton* menuButton = createButton(KTLocalized("library"));
    menuButton->setIcon(libraryIcon("Library16"));
    // The button shows only its picture.
    menuButton->setToolTip(menuButton->text());
    menuButton->setMenu(m_libraryMenu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    connect(m_toggleDescriptionButton, &QToolButton::clicked, this, &KTLibraryViewController::toggleDescriptionView);

    auto* bar = new KTGlossyStatusView;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 1);
    layout->addWidget(menuButton);
    layout->addWidget(m_toggleDescriptionButton);
    layout->addStretch();
    return bar;
}

// The tabs

KTLibraryBrowser* KTLibraryViewController::addBrowser(const KTAssetKind& kind)
{
    auto* browser = new KTLibraryBrowser(kind);
    // The first widget added becomes the current one, so there is a current browser from here on.
    // Later ones leave the shown tab as it is.
    m_tabs->addWidget(browser);
    // Tab goes from the search to the groups and what is in them, before the buttons below, which were made first.
    QWidget::setTabOrder(m_searchField, &browser->outlineView());
    QWidget::setTabOrder(&browser->outlineView(), &browser->tableView());
    // The button follows the split view's signal rather than the click on it, so it is also right
    // when the description is collapsed or expanded by other means.
    connect(&browser->majorSplitView(), &KTSplitView::collapsedChanged, this,
        &KTLibraryViewController::updateDescriptionButton);
    // With this policy a right click on the outline emits the signal connected below instead of
    // going to the outline's own menu handling.
    browser->outlineView().setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&browser->outlineView(), &QWidget::customContextMenuRequested, this,
        &KTLibraryViewController::popUpMenuInOutline);
    return browser;
}

KTLibraryBrowser& KTLibraryViewController::variablesBrowser()
{
    // Made on first use, which may be a display of the tab or a restored state; code that must not
    // create it reads `m_variablesBrowser` and checks for null.
    if (!m_variablesBrowser)
        m_variablesBrowser = addBrowser(KTAssetKind::variables());
    return *m_variablesBrowser;
}

KTLibraryBrowser& KTLibraryViewController::currentBrowser() const
{
    return *static_cast<KTLibraryBrowser*>(m_tabs->currentWidget());
}

Predicate KTLibraryViewController::predicateForSearchString(const QString& searchString) const
{
    return currentBrowser().predicateForSearchString(searchString);
}

bool KTLibraryViewController::isShowingActions() const
{
    return &currentBrowser() == m_actionsBrowser;
}

void KTLibraryViewController::displayActions()
{
    displayBrowser(*m_actionsBrowser);
}

void KTLibraryViewController::displayVariables()
{
    displayBrowser(variablesBrowser());
}

void KTLibraryViewController::displayBrowser(KTLibraryBrowser& browser)
{
    // Must come before the switch: clearing the field searches the current browser for nothing,
    // which here is still the old tab, so that it lists all its assets again. After the switch,
    // the old tab would keep its filter with no text to explain it. Choosing the tab that is
    // already shown keeps the search.
    if (&browser != &currentBrowser())
        m_searchField->clear();
    m_tabs->setCurrentWidget(&browser);
    (isShowingActions() ? m_actionsButton : m_variablesButton)->setChecked(true);
    updateDescriptionButton();
}

void KTLibraryViewController::displayActionsByApplication()
{
    // The arrangement belongs to the shared library, not to this pane, and setting it does not
    // bring the actions tab forward.
    KTLibrary::sharedLibrary().setOrganizationStyle(Style::ByApplication);
}

void KTLibraryViewController::displayActionsByCategory()
{
    KTLibrary::sharedLibrary().setOrganizationStyle(Style::ByCategory);
}

void KTLibraryViewController::toggleDescriptionView()
{
    KTSplitView& split = currentBrowser().majorSplitView();
    split.isCollapsed() ? split.expand() : split.collapse();
}

void KTLibraryViewController::updateDescriptionButton()
{
    const bool isCollapsed = currentBrowser().majorSplitView().isCollapsed();
    m_toggleDescriptionButton->setIcon(libraryIcon(isCollapsed ? "PaneShowTemplate" : "PaneHideTemplate"));
    m_toggleDescriptionButton->setText(isCollapsed ? KTLocalized("Show Description") : KTLocalized("Hide Description"));
    // The button draws just its icon, so the text reaches the user as a tool tip.
    m_toggleDescriptionButton->setToolTip(m_toggleDescriptionButton->text());
}

// The selection

KTAbstractActionList KTLibraryViewController::selectedActions() const
{
    return selectedIn<KTAbstractAction>(m_actionsBrowser);
}

KTVariableList KTLibraryViewController::selectedVariables() const
{
    return selectedIn<KTVariable>(m_variablesBrowser);
}

void KTLibraryViewController::selectAction(const QString& bundleIdentifier)
{
    // The tab comes first, so that clearing the field reaches the actions browser. The search has
    // to go, or it could hide the action that is to be selected.
    displayActions();
    m_searchField->clear();
    const KTGroup::List& groups = KTLibrary::sharedLibrary().actionsLibrary().root()->childGroups();
    // Searches the top-level groups from the end: of groups 0, 2 and 5 that hold the action, 5 is
    // taken. When none holds it, the tab is shown but its selection stays.
    const auto group = std::find_if(groups.rbegin(), groups.rend(),
        [&](const auto& candidate) { return candidate->containsAssetWithIdentifier(bundleIdentifier); });
    if (group == groups.rend())
        return;

    m_actionsBrowser->outlineView().selectGroup(*group, false);
    KTLibraryTableView& table = m_actionsBrowser->tableView();
    const auto action = std::ranges::find_if(
        table.assets(), [&](const auto& asset) { return asset->valueForKey("bundleIdentifier") == bundleIdentifier; });
    // Selecting the group has changed what the table lists. Should the action not be listed, the
    // difference equals the list's size, a row that `selectRows` turns down.
    table.selectRows({ action - table.assets().begin() });
}

Dictionary KTLibraryViewController::encodeRestorableState() const
{
    Dictionary state = m_actionsBrowser->encodeRestorableState();
    // Both tabs fit into one dictionary because each kind has keys of its own. A variables tab
    // that was never opened adds nothing and is not created for this.
    if (m_variablesBrowser)
        state.addEntries(m_variablesBrowser->encodeRestorableState());
    return state;
}

void KTLibraryViewController::restoreState(const Dictionary& state)
{
    m_actionsBrowser->restoreState(state);
    // Creates the variables tab if need be, without showing it.
    variablesBrowser().restoreState(state);
}

// Commands

void KTLibraryViewController::find()
{
    // Selects the old text, so that typing starts a new search.
    m_searchField->selectAll();
    m_searchField->setFocus();
}

// The click that opens the menu has selected the row under it.
void KTLibraryViewController::popUpMenuInOutline(QPoint point)
{
    const KTLibraryOutlineView& outline = currentBrowser().outlineView();
    // Set while the menu is open, for `addGroup` to read. A click on empty space gives null even
    // if a group is selected, and so does the menu button in the bar; the new group then goes to
    // the end instead of into a group.
    const QScopedValueRollback clicked(m_clickedGroup, outline.itemAt(point) ? outline.selectedGroup() : nullptr);
    // The view reports the point in the coordinates of its viewport, not of its frame.
    m_libraryMenu->exec(outline.viewport()->mapToGlobal(point));
}

std::optional<Command> KTLibraryViewController::commandNamed(const QString& name)
{
    const auto command = [](auto perform, std::function<bool(QAction&)> validate = {}) {
        return Command { [perform](QObject*) { perform(); }, validate };
    };
    const auto styleCommand = [&](Style style) {
        // `style` is captured by value because the command outlives this call. Validation does two
        // things: it moves the check mark to the library's present style, and it enables the item
        // just for the actions tab.
        return command([style] { KTLibrary::sharedLibrary().setOrganizationStyle(style); },
            [this, style](QAction& item) {
                item.setChecked(KTLibrary::sharedLibrary().organizationStyle() == style);
                return isShowingActions();
            });
    };
    // The tab that is current at the lookup; the group commands below check and act on this one,
    // even if another is shown later.
    KTLibraryBrowser* browser = &currentBrowser();

    if (name == "find")
        return command([this] { find(); });
    if (name == "displayActions")
        return command([this] { displayActions(); });
    if (name == "displayVariables")
        return command([this] { displayVariables(); });
    if (name == "displayActionsByApplication")
        return styleCommand(Style::ByApplication);
    if (name == "displayActionsByCategory")
        return styleCommand(Style::ByCategory);
    if (name == "toggleDescriptionView")
        return command([this] { toggleDescriptionView(); });
    // `m_clickedGroup` is read when the command runs, not when it is looked up.
    if (name == "addGroup")
        return command([this, browser] { browser->addGroup(m_clickedGroup); });
    if (name == "addSmartGroup")
        return command([=] { browser->addSmartGroup(); }, [this](QAction&) { return isShowingActions(); });
    if (name == "editGroup")
        return command([=] { browser->editGroup(); }, [=](QAction&) { return browser->canEditGroup(); });
    if (name == "removeGroups")
        return command([=] { browser->removeGroups(); }, [=](QAction&) { return browser->canRemoveGroups(); });
    // Tells the caller that the pane has no command of this name.
    return std::nullopt;
}

} // namespace kestrune
