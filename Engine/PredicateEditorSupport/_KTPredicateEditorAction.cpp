#include "Engine/PredicateEditorSupport/_KTPredicateEditorAction.h"

#include "Engine/Actions/KTActionRegistration.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Codecs/StringTable.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"

#include <QScopedValueRollback>

namespace kestrune {
namespace {

constexpr char ItemTypeParameter[] = "itemType";
constexpr char PredicateParameter[] = "predicate";

} // namespace

QString _KTPredicateEditorAction::itemType() const
{
    return parameters()[ItemTypeParameter].toString();
}

void _KTPredicateEditorAction::setItemType(const QString& itemType)
{
    parameters().set(ItemTypeParameter, itemType);
}

std::optional<Predicate> _KTPredicateEditorAction::predicate(Error* error) const
{
    const Value stored = parameters()[PredicateParameter];
    if (stored.isNil() || (stored.isData() && stored.toData().isEmpty()))
        return std::nullopt;
    Error reason;
    auto predicate = stored.isData() ? Predicate::unarchive(stored.toData(), &reason) : std::nullopt;
    if (!predicate) {
        const Error unreadable = KTError(
            KTActionFailedError, KTLocalized("The criteria of the action \\U201C%@\\U201D cannot be read.", name()));
        reportError(error, stored.isData() ? unreadable.withDetail(ErrorKey::UnderlyingError, reason) : unreadable);
    }
    return predicate;
}

void _KTPredicateEditorAction::setPredicate(const std::optional<Predicate>& predicate)
{
    const auto archive = predicate ? predicate->archive() : std::nullopt;
    if (archive)
        parameters().set(PredicateParameter, *archive);
}

const _KTPredicateEditorAction::ItemTypeInfo* _KTPredicateEditorAction::infoForItemType(const QString& itemType) const
{
    const auto found = std::find_if(m_perItemTypeInfo.rbegin(), m_perItemTypeInfo.rend(),
        [&](const ItemTypeInfo& info) { return info.acceptsTypes.contains(itemType); });
    return found == m_perItemTypeInfo.rend() ? nullptr : &*found;
}

std::optional<Predicate> _KTPredicateEditorAction::evaluationPredicate(Error* error) const
{
    const ItemTypeInfo* info = infoForItemType(itemType());
    if (!info || !info->factory) {
        reportError(error,
            KTError(KTActionFailedError,
                KTLocalized("The action \\U201C%@\\U201D cannot filter items of the type %@.", name(), itemType())));
        return std::nullopt;
    }
    Error unreadable;
    const auto criteria = predicate(&unreadable);
    if (!criteria) {
        reportError(error,
            unreadable
                ? unreadable
                : KTError(KTActionFailedError, KTLocalized("The action \\U201C%@\\U201D has no criteria.", name())));
        return std::nullopt;
    }
    // A document may name the item type by another of the identifiers that the entry accepts; the factory knows the
    // item type by the last.
    return info->factory->convertToEvaluationPredicateFromUIPredicate(*criteria, info->acceptsTypes.last());
}

void _KTPredicateEditorAction::initWithDefinition(const Dictionary& definition, bool fromArchive)
{
    KTBundleAction::initWithDefinition(definition, fromArchive);
    // Before the action joins a workflow, so that opening a document that was saved with another item type than the
    // first changes nothing.
    nameAfterItemType();
}

void _KTPredicateEditorAction::nameAfterItemType()
{
    if (const ItemTypeInfo* info = infoForItemType(itemType()); info && name() != info->name)
        setName(info->name);
}

void _KTPredicateEditorAction::awakeFromNib(_KTPredicateEditorActionView& view)
{
    m_controls = &view;
    view.setCanRemoveAllRows(false);
    QStringList itemTypes;
    for (const int tag : view.itemTypeTags())
        itemTypes.append(tag >= 0 && tag < m_perItemTypeInfo.size() ? m_perItemTypeInfo[tag].acceptsTypes.last() : "");
    view.setRepresentedItemTypes(itemTypes);
    parametersUpdated();
}

void _KTPredicateEditorAction::viewWillClose(const _KTPredicateEditorActionView& view)
{
    if (m_controls == &view)
        m_controls = nullptr;
}

void _KTPredicateEditorAction::updateParameters()
{
    // Without the view there is nothing newer than what is stored.
    if (m_controls && !m_keepsStoredParameters)
        storeControls();
    KTBundleAction::updateParameters();
}

void _KTPredicateEditorAction::storeControls()
{
    const int tag = m_controls->selectedItemTypeTag();
    if (tag >= 0 && tag < m_perItemTypeInfo.size())
        setItemType(m_perItemTypeInfo[tag].acceptsTypes.last());
    setPredicate(m_controls->predicate());
}

void _KTPredicateEditorAction::parametersUpdated()
{
    KTBundleAction::parametersUpdated();
    nameAfterItemType();
    if (!m_controls || m_perItemTypeInfo.isEmpty())
        return;
    // A document from elsewhere may name an item type that this action does not know, or hold damaged criteria. The
    // view then offers a fresh start, which replaces them only once the user takes it up.
    Error error;
    const ItemTypeInfo* info = infoForItemType(itemType());
    const auto stored = info ? predicate(&error) : std::nullopt;
    if (!info) {
        error = KTError(KTActionFailedError,
            KTLocalized("The action \\U201C%@\\U201D cannot filter items of the type %@.", name(), itemType()));
    }
    m_keepsStoredParameters = static_cast<bool>(error);
    if (error) {
        const auto reason = error.details()[ErrorKey::UnderlyingError].as<Error>();
        Log::message("%@ %@", error.description(), reason ? reason->failureReason() : QString());
    }
    setUpUIForItemType(info ? itemType() : m_perItemTypeInfo.first().acceptsTypes.last(), stored);
}

void _KTPredicateEditorAction::setUpUIForItemType(const QString& itemType, const std::optional<Predicate>& predicate)
{
    if (!requireParameter(!itemType.isEmpty(), "itemType != nil"))
        return;
    const ItemTypeInfo* info = infoForItemType(itemType);
    if (!requireParameter(info != nullptr, "itemInfo != nil") || !m_controls)
        return;

    // The items stand for the last type of their entries, which a document may name by another.
    if (m_controls->selectedItemType() != info->acceptsTypes.last())
        m_controls->selectItemType(info->acceptsTypes.last());
    // Choosing a type, even the same, changes the document.
    if (selectedInputType() != info->acceptsTypes.last())
        setSelectedInputType(info->acceptsTypes.last());
    if (selectedOutputType() != info->acceptsTypes.last())
        setSelectedOutputType(info->acceptsTypes.last());
    // The box follows the name of its action.
    setName(info->name);

    const QScopedValueRollback settingUp(m_isSettingUp, true);
    const QString table = _KTKestruneFrameworkBundle()->pathForResource(info->formattingStringsFilename, "strings");
    m_controls->setFormattingDictionary(decodeStringTable(Files::read(table).value_or(QByteArray())));
    m_controls->setPredicate(std::nullopt);
    m_controls->setRowTemplates(info->rowTemplates);
    showPredicate(predicate);
}

void _KTPredicateEditorAction::showPredicate(const std::optional<Predicate>& predicate)
{
    if (predicate)
        m_controls->setPredicate(predicate);
    else
        m_controls->addRow();
}

void _KTPredicateEditorAction::itemTypePopUpButtonSelectionChanged()
{
    // The stored type may be another of those that the chosen entry accepts.
    const QString chosen = m_controls ? m_controls->selectedItemType() : QString();
    if (chosen.isEmpty() || infoForItemType(chosen) == infoForItemType(itemType()))
        return;
    // The criteria of one kind of item mean nothing for another.
    setItemType(chosen);
    m_keepsStoredParameters = false;
    setUpUIForItemType(chosen, std::nullopt);
    setPredicate(m_controls->predicate());
}

void _KTPredicateEditorAction::predicateEditorChanged()
{
    if (m_isSettingUp || !m_controls)
        return;
    const auto edited = m_controls->predicate();
    if (!edited) {
        // The user removed the last row. A first row comes back once the event that removed it is over.
        MainThread::post([weakSelf = weakFrom(this)] {
            const auto self = weakSelf.lock();
            if (self && self->m_controls && !self->m_controls->predicate()) {
                const QScopedValueRollback settingUp(self->m_isSettingUp, true);
                self->m_controls->addRow();
            }
        });
        return;
    }
    m_keepsStoredParameters = false;
    storeControls();
}

KT_REGISTER_ACTION(_KTPredicateEditorAction, KTBundleAction)

} // namespace kestrune
