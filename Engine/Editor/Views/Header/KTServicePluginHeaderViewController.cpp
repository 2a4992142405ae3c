/*
 * Connects three controls of a form, for the application, the input type and replacing the
 * selection, with the metadata of a service workflow. The workflow and the form may arrive in
 * either order: `setWorkflow` and `loadView` both end in `_setupControls`, which does nothing
 * until it has both. Choices by the user go into the metadata, and a new application also rebuilds
 * the type menu. The replace check box follows what the workflow can deliver, and is worked out
 * again whenever "canRun" changes.
 */
#include "Engine/Editor/Views/Header/KTServicePluginHeaderViewController.h"

#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTTypeRegistry.h"
#include "Engine/Variables/Views/KTPathPopUpButton.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Kinds/KTServiceWorkflowMetaData.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/System/Applications.h"
#include "Platform/System/DesktopEntry.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStandardItemModel>

namespace kestrune {
namespace {

// `valueForKey` answers these keys, and `keyPathsAffecting` names what each depends on. A change
// to one method usually needs a change to the other.
constexpr char ReceivesLabelKey[] = "serviceReceivesLabelText";
constexpr char ProcessingTitlesKey[] = "inputProcessingTitles";
constexpr char EnablesReplacingKey[] = "shouldEnableReplaceSelectedCheckbox";

KTTypeRegistry& registry()
{
    return KTTypeRegistry::sharedTypeRegistry();
}

QString pathOfApplication(const QString& identifier)
{
    const auto application = identifier.isEmpty() ? std::nullopt : Applications::withIdentifier(identifier);
    return application ? application->path : QString();
}

QStringList applicationPathsToShow()
{
    QStringList identifiers = QStringList { "com.vantrel.Webrion", "com.vantrel.mail", "com.vantrel.tavrin" }
        + registry().appBundleIDsDeclaringTypes();
    // Keeps the first of each, so an application that is listed here and also declares types
    // appears once, in its earlier place.
    identifiers.removeDuplicates();
    QStringList paths;
    for (const QString& identifier : std::as_const(identifiers))
        paths.append(pathOfApplication(identifier));
    // Applications that were not found gave an empty path, and they leave the menu here.
    paths.removeAll(QString());
    return paths;
}

QString identifierOfApplication(const QString& path)
{
    if (path.isEmpty())
        return {};
    // An application is either a desktop entry, which is read for its identifier, or a bundle. If
    // neither can be read, the identifier is empty.
    if (path.endsWith(u".desktop"))
        return DesktopEntry::read(path).value_or(DesktopEntry()).identifier;
    const auto bundle = Bundle::atPath(path);
    return bundle ? bundle->identifier() : QString();
}

/// What the workflow has to deliver to replace a selection of that type. Empty when nothing can.
QString replacementTypeFor(const QString& inputType)
{
    if (inputType == KTTypeID::RichText)
        return TypeId::CocoaAttributedString;
    // No input counts as text here, so a workflow that takes nothing can still offer to replace
    // the selection with the text it makes.
    return inputType == KTTypeID::Text || inputType == KTTypeID::Nothing ? TypeId::CocoaString : "";
}

} // namespace

std::shared_ptr<KTServiceWorkflowMetaData> KTServicePluginHeaderViewController::_serviceWorkflowMetaData() const
{
    const auto shown = workflow();
    return shown ? std::dynamic_pointer_cast<KTServiceWorkflowMetaData>(shown->_workflowMetaData()) : nullptr;
}

void KTServicePluginHeaderViewController::setWorkflow(const std::shared_ptr<KTWorkflow>& workflow)
{
    if (workflow == this->workflow())
        return;
    // Ends the observation of the old workflow before the base class takes the new one, also when
    // the new one is null.
    m_canRunObservation.cancel();
    KTPluginHeaderViewController::setWorkflow(workflow);
    if (!workflow)
        return;
    if (!_serviceWorkflowMetaData())
        return assertionFailure("Service headerViewController given non-Service metadata!");
    m_canRunObservation = workflow->observe("canRun", [this](const Change&) { updateReplaceSelectedCheckbox(); });
    _setupControls();
}

std::unique_ptr<QWidget> KTServicePluginHeaderViewController::loadView()
{
    std::unique_ptr<QWidget> form = KTPluginHeaderViewController::loadView();
    if (!form)
        return nullptr;
    m_appPopUpButton = Form::outlet<KTPathPopUpButton>(*form, "serviceAppPopUpButton");
    m_inputPopUpButton = Form::outlet<QComboBox>(*form, "serviceInputPopUpButton");
    m_replacesButton = Form::outlet<QAbstractButton>(*form, "serviceReplacesButton");

    QObject::connect(m_appPopUpButton, &KTPathPopUpButton::pathChosen, [this] { applicationWasChosen(); });
    // `activated` and `clicked` are sent for the user's actions and not for `setCurrentIndex` or
    // `setChecked`, so filling in the controls does not run these handlers.
    QObject::connect(m_inputPopUpButton, &QComboBox::activated, [this] { inputTypeWasChosen(); });
    QObject::connect(m_replacesButton, &QAbstractButton::clicked, [this] { updateReplaceSelectedCheckbox(); });
    _setupControls();
    return form;
}

void KTServicePluginHeaderViewController::_setupControls()
{
    const auto metaData = _serviceWorkflowMetaData();
    if (!metaData || !m_replacesButton)
        return;
    // First, because setting up the menu may change the metadata, and that reads the check box.
    m_replacesButton->setEnabled(true);
    // The box has to be enabled as well, because `updateReplaceSelectedCheckbox` remembers the
    // check mark of an enabled box only. Had the last workflow left it disabled with a remembered
    // true, a new workflow whose setting is false would otherwise get that true.
    m_replacesButton->setChecked(metaData->replacesSelectedText());

    const QString path = metaData->serviceApplicationPath();
    m_appPopUpButton->setCustomPaths(applicationPathsToShow());
    // A stored path wins; the identifier is looked up only when there is none.
    m_appPopUpButton->setPath(path.isEmpty() ? pathOfApplication(metaData->serviceApplicationBundleID()) : path);
    _setupTypeMenu();
    updateReplaceSelectedCheckbox();
}

// The application and the input

void KTServicePluginHeaderViewController::addTypeGroup(const QString& title, const KTTypeRegistry::Types& types)
{
    if (types.isEmpty())
        return;
    auto* heading = new QStandardItem(title);
    heading->setEnabled(false);
    // The cast relies on the pop-up having the model that `QComboBox` makes for itself, which is a
    // `QStandardItemModel`.
    static_cast<QStandardItemModel*>(m_inputPopUpButton->model())->appendRow(heading);
    // A pop-up cannot indent an item other than by its title, which the button would then show too.
    QFont bold = m_inputPopUpButton->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The title is for show. The type identifier stored with the item is what `findData` and
    // `currentData` work with.
    for (const auto& type : types)
        m_inputPopUpButton->addItem(_KTKestruneFrameworkString({}, type->name()), type->kestruneTypeID());
}

// Needs both the metadata and the form; the callers check for them.
void KTServicePluginHeaderViewController::_setupTypeMenu()
{
    const auto metaData = _serviceWorkflowMetaData();
    QComboBox& popUp = *m_inputPopUpButton;
    popUp.clear();
    for (const char* category : { KTTypeCategory::Text, KTTypeCategory::FilesAndFolders, KTTypeCategory::Other })
        addTypeGroup(_KTKestruneFrameworkString({}, category), registry().categorizedBasicTypes().value(category));

    const QString identifier = metaData->serviceApplicationBundleID();
    const KTTypeRegistry::Types ownTypes = registry().typesForApplicationWithBundleIdentifier(identifier);
    // The application is looked up only if it declares types of its own, and its group is left out
    // if it cannot be found.
    if (const auto application = ownTypes.isEmpty() ? std::nullopt : Applications::withIdentifier(identifier))
        addTypeGroup(application->displayName, ownTypes);

    popUp.insertSeparator(popUp.count());
    popUp.addItem(KTLocalized("no input"), KTTypeID::Nothing);
    // Offered only while it is the current type, so the user cannot switch to it from another one.
    if (metaData->serviceInputTypeUnknown())
        popUp.addItem(KTLocalized("unknown"), KTTypeID::Unknown);

    // `findData` gives -1 for a type that is not in the new menu. If the input was a type declared
    // by one application and the user picks another that lacks it, the metadata falls back to no
    // input. The index is then looked up afresh from the metadata.
    if (popUp.findData(metaData->serviceInputTypeIdentifier()) < 0)
        metaData->setInputType(registry().nothingType());
    popUp.setCurrentIndex(popUp.findData(metaData->serviceInputTypeIdentifier()));
}

void KTServicePluginHeaderViewController::applicationWasChosen()
{
    const auto metaData = _serviceWorkflowMetaData();
    if (!metaData)
        return;
    const QString path = m_appPopUpButton->expandedPath();
    // Both have to be stored before the menu is rebuilt, since `_setupTypeMenu` reads the
    // identifier from the metadata to find the application's own types.
    metaData->setServiceApplicationPath(path);
    metaData->setServiceApplicationBundleID(identifierOfApplication(path));
    _setupTypeMenu();
}

void KTServicePluginHeaderViewController::inputTypeWasChosen()
{
    const QString identifier = m_inputPopUpButton->currentData().toString();
    // Choosing the current type again leaves the metadata untouched.
    if (const auto metaData = _serviceWorkflowMetaData();
        metaData && identifier != metaData->serviceInputTypeIdentifier())
        metaData->setInputType(registry().typeWithKestruneIdentifier(identifier));
}

// The output

bool KTServicePluginHeaderViewController::_shouldEnableReplaceSelectedCheckbox() const
{
    const auto metaData = _serviceWorkflowMetaData();
    const QString target = metaData ? replacementTypeFor(metaData->serviceInputTypeIdentifier()) : QString();
    // One output type that converts to the target is enough, and a workflow without output types
    // gives false. A target that is not empty implies metadata, and so a workflow, which is why
    // `workflow()` is not checked again.
    return !target.isEmpty() && std::ranges::any_of(workflow()->_workflowOutputTypeNames(), [&](const QString& type) {
        const auto connector = std::make_shared<KTActionConnector>();
        connector->setConversions(KTConverter::sharedConverter().conversionPathsFromInputType(type, { target }));
        return connector->selectedConversion() != nullptr;
    });
}

void KTServicePluginHeaderViewController::updateReplaceSelectedCheckbox()
{
    const auto metaData = _serviceWorkflowMetaData();
    if (!metaData || !m_replacesButton)
        return;
    // Not from the metadata, which has forgotten the setting by the time it reports an input that rules it out.
    if (m_replacesButton->isEnabled())
        m_stateOfOutputCheckboxWhenLastEnabled = m_replacesButton->isChecked();

    // Suppose the box is checked and the input changes from text to a type with no replacement.
    // True is remembered, and the box is disabled and unchecked. Further calls skip the step above
    // while it is disabled, so when the input is text again and the output converts, the box comes
    // back checked and the metadata gets true again.
    const bool isEnabled = _shouldEnableReplaceSelectedCheckbox();
    const bool replaces = isEnabled && m_stateOfOutputCheckboxWhenLastEnabled;
    m_replacesButton->setEnabled(isEnabled);
    m_replacesButton->setChecked(replaces);
    if (replaces != metaData->replacesSelectedText())
        metaData->setReplacesSelectedText(replaces);
}

// Keys

Value KTServicePluginHeaderViewController::valueForKey(const QString& key) const
{
    const auto metaData = _serviceWorkflowMetaData();
    if (metaData && key == ReceivesLabelKey)
        return metaData->serviceHasNoInput() ? KTLocalized("Service receives")
                                             : KTLocalized("Service receives selected");
    if (metaData && key == ProcessingTitlesKey) {
        // The whole selection comes first; a second title follows only if the metadata has an
        // input option to select.
        QStringList titles { KTLocalized("the whole selection") };
        if (metaData->canSelectInputOption())
            titles.append(metaData->inputOptionTitle());
        return Array(titles);
    }
    // Needs no check for metadata, since the answer is false without it.
    if (key == EnablesReplacingKey)
        return _shouldEnableReplaceSelectedCheckbox();
    return KTPluginHeaderViewController::valueForKey(key);
}

QList<KeyPath> KTServicePluginHeaderViewController::keyPathsAffecting(const QString& key) const
{
    static const KeyPath inputType("workflow.workflowMetaData.inputType");
    if (key == ReceivesLabelKey || key == ProcessingTitlesKey)
        return { inputType };
    // The answer depends on the output types as well as the input, and "canRun" stands in for
    // changes to the output, as it does for the observation in `setWorkflow`.
    if (key == EnablesReplacingKey)
        return { "workflow.canRun", inputType };
    return {};
}

} // namespace kestrune
