/*
 * Splits an action's view into the controls that the show-when-run panel can show one by one, and
 * gives each a name. Only the direct children of the view are considered, and a label is paired
 * with the control that it describes rather than listed itself. The items are built anew at each
 * call and matched with the user's choice by name alone. Names therefore have to come out the same
 * each time, which for unlabelled controls depends on their order in the view.
 */
#include "Engine/Actions/Views/KTShowWhenRunItem.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTFramework.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>

#include <ranges>

namespace kestrune {

namespace {

/// How far to the left of a control its label is looked for.
constexpr int labelDistance = 15;

QList<QWidget*> subviewsOf(const QWidget& view)
{
    QList<QWidget*> subviews = view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Until the view is first shown, all of them count as hidden.
    subviews.removeIf([](const QWidget* subview) {
        return subview->isWindow() || (subview->isHidden() && subview->testAttribute(Qt::WA_WState_ExplicitShowHide));
    });
    return subviews;
}

QLabel* findLabel(const QWidget& control, const QList<QLabel*>& labels)
{
    // A buddy set in the form wins over position, so a label can belong to a control that it does
    // not stand beside.
    const auto buddy = std::ranges::find(labels, &control, &QLabel::buddy);
    if (buddy != labels.end())
        return *buddy;
    // A control at x 100 and y 20 with a height of 20 gives the point (85, 29). A label that spans
    // x 10 to 90 at that height is found, and one that ends at 80 is not.
    const QPoint point(control.x() - labelDistance, control.geometry().center().y());
    const auto beside = std::ranges::find_if(labels, [&](QLabel* label) { return label->geometry().contains(point); });
    return beside == labels.end() ? nullptr : *beside;
}

QString withoutMnemonic(QString title)
{
    // The character after the ampersand is kept, so "&Name" becomes "Name" and "A && B" becomes "A
    // & B".
    static const QRegularExpression mnemonic("&(.)");
    return title.replace(mnemonic, "\\1");
}

QString nameFromLabel(const QLabel& label)
{
    // A label treats "&" as a mnemonic only when it has a buddy; otherwise the character is part
    // of the visible text.
    QString name = label.buddy() ? withoutMnemonic(label.text()) : label.text();
    // Each character of the localized string is trimmed from both ends, so a translation may list
    // more than one. With ":" alone, "Name:" becomes "Name".
    const QString trimmed = KTLocalized(":");
    while (!name.isEmpty() && trimmed.contains(name.back()))
        name.chop(1);
    while (!name.isEmpty() && trimmed.contains(name.front()))
        name.remove(0, 1);
    return name;
}

bool isOffered(const QWidget& view)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(&view))
        return !field->isReadOnly();
    // Of the buttons only check boxes hold a setting to show; push buttons and radio buttons are
    // left out.
    if (qobject_cast<const QAbstractButton*>(&view))
        return qobject_cast<const QCheckBox*>(&view);
    return !qobject_cast<const QLabel*>(&view) && !qobject_cast<const QProgressBar*>(&view);
}

/// The name of a check box or a group box that has one.
QString ownTitle(const QWidget& view)
{
    const auto* checkBox = qobject_cast<const QCheckBox*>(&view);
    return withoutMnemonic(checkBox ? checkBox->text() : view.property("title").toString());
}

/// The key of the text that numbers the unlabelled views of a kind.
QString numberedName(const QWidget& view)
{
    if (view.inherits("QComboBox"))
        return "Popup Button %@";
    if (view.inherits("QCheckBox"))
        return "Button %@";
    const bool isTextField
        = view.inherits("QLineEdit") || view.inherits("QAbstractSpinBox") || view.inherits("kestrune::TokenField");
    return isTextField ? "Text Field %@" : "Item %@";
}

} // namespace

QList<KTShowWhenRunItem> showWhenRunItems(KTBundleAction& action)
{
    QWidget* view = action.canShowSelectedItemsWhenRun() ? action.view() : nullptr;
    const QList<QWidget*> subviews = view ? subviewsOf(*view) : QList<QWidget*>();
    // A missing or empty view returns here and leaves the action's flag as it is, unlike a view
    // with a single item below.
    if (subviews.isEmpty())
        return {};
    // Labels are found by geometry, which is not settled in a view that was never shown until its
    // layout has run.
    if (view->layout())
        view->layout()->activate();
    QList<QLabel*> labels;
    for (QWidget* subview : subviews) {
        if (auto* label = qobject_cast<QLabel*>(subview))
            labels.append(label);
    }

    QList<KTShowWhenRunItem> items;
    QHash<QString, int> counts;
    for (QWidget* control : subviews | std::views::filter([](QWidget* subview) { return isOffered(*subview); })) {
        KTShowWhenRunItem item { .name = ownTitle(*control), .views = { control } };
        if (QLabel* label = item.name.isEmpty() ? findLabel(*control, labels) : nullptr) {
            item.name = nameFromLabel(*label);
            // The label goes before a check box and after any other control in the list.
            item.views.insert(control->inherits("QCheckBox") ? 0 : 1, label);
        } else if (item.name.isEmpty()) {
            const QString key = numberedName(*control);
            // Each kind counts for itself from 1, and only unnamed controls advance the count: two
            // bare line edits around a labelled one become "Text Field 1" and "Text Field 2".
            item.name = KTLocalized(key, QLocale().toString(++counts[key]));
        }
        items.append(item);
    }

    if (items.size() >= 2)
        return items;
    action.setCanShowSelectedItemsWhenRun(false);
    return {};
}

QList<KTShowWhenRunItem> selectedShowWhenRunItems(KTBundleAction& action)
{
    const QStringList names = action.selectedShowWhenRunItemNames();
    QList<KTShowWhenRunItem> items = showWhenRunItems(action);
    // Items that share a name are kept or dropped together.
    items.removeIf([&](const KTShowWhenRunItem& item) { return !names.contains(item.name); });
    return items;
}

} // namespace kestrune
