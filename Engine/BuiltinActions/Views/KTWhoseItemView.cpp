/*
 * Binds the widgets of one row of criteria to its item. What the user does goes from the controls
 * to the item's change functions or setValue(), and any change that the item reports comes back
 * through showItem(), which writes the widgets anew. Since a keystroke therefore returns to the
 * field it came from, showItem() avoids needless writes to the text fields, and m_isShowing keeps
 * the date picker and the rating from reporting values that it set itself. The add and remove
 * buttons go to the action instead, with the item as argument.
 */
#include "Engine/BuiltinActions/Views/KTWhoseItemView.h"

#include "Engine/BuiltinActions/KTFindItemsAction.h"
#include "Engine/BuiltinActions/KTWhoseViewItem.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Log.h"
#include "Platform/Widgets/Form.h"
#include "Platform/Widgets/PopUpButton.h"

#include <QAbstractSlider>
#include <QBoxLayout>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

namespace kestrune {

namespace {

using Editor = KTWhoseViewItem::ValueEditor;

QString numberText(const Value& value)
{
    if (!value.isNumber())
        return value.toString();
    const double number = value.toReal();
    // Whole numbers get plain digits, so 1e6 becomes "1000000". Below 1e15 a double holds each
    // whole number exactly and it fits a qint64; larger ones, infinities and fractions take the
    // other form, which gives 1e15 as "1e+15".
    return number == std::trunc(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                   : QString::number(number, 'g', 15);
}

/// A whole number is kept as one.
std::optional<Value> numberOfText(const QString& text)
{
    bool isNumber = false;
    // The user's locale comes first, so "1,5" is 1.5 where the comma is the decimal sign. The C
    // locale is the second try, because numberText() writes a point in any locale.
    double number = QLocale().toDouble(text, &isNumber);
    if (!isNumber)
        number = QLocale::c().toDouble(text, &isNumber);
    if (!isNumber)
        return std::nullopt;
    return number == std::trunc(number) && std::abs(number) < 1e15 ? Value(qint64(number)) : Value(number);
}

void setShown(QWidget* widget, bool isShown)
{
    if (widget)
        widget->setVisible(isShown);
}

} // namespace

KTWhoseItemView::KTWhoseItemView(
    std::shared_ptr<KTWhoseViewItem> item, const std::shared_ptr<KTFindItemsAction>& action, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_action(action)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Error error;
    if (const auto library = _KTKestruneFrameworkBundle())
        m_form = Form::load(*library, "KTWhoseViewItem", m_item, &error);
    // Without a form the outlets stay null and nothing is connected or observed, so the view
    // remains an empty widget.
    if (!m_form) {
        Log::message("The row of criteria has no view: %@", error.description());
        return;
    }
    // The layout makes the form a child of this view although m_form owns it. Members are
    // destroyed before QWidget deletes its children, and the form then leaves its parent, so it is
    // deleted once.
    layout->addWidget(m_form.get());

    m_propertyPopUp = Form::outlet<PopUpButton>(*m_form, "propertyPopUpButton");
    m_qualifierPopUp = Form::outlet<PopUpButton>(*m_form, "qualifierPopUpButton");
    m_valuePopUp = Form::outlet<PopUpButton>(*m_form, "valuePopUpButton");
    m_sizeUnitPopUp = Form::outlet<PopUpButton>(*m_form, "sizeUnitPopUpButton");
    m_valueField = Form::outlet<QLineEdit>(*m_form, "valueTextField");
    m_sizeValueField = Form::outlet<QLineEdit>(*m_form, "sizeValueTextField");
    m_datePicker = Form::outlet<QDateEdit>(*m_form, "datePicker");
    m_ratingIndicator = Form::outlet<QAbstractSlider>(*m_form, "ratingIndicator");
    m_progressIndicator = Form::outlet<QProgressBar>(*m_form, "progressIndicator");
    m_addButton = Form::outlet<QPushButton>(*m_form, "addButton");
    m_removeButton = Form::outlet<QPushButton>(*m_form, "removeButton");
    if (m_sizeValueField)
        m_sizeValueField->setValidator(new QDoubleValidator(m_sizeValueField));

    connectControls();
    showItem();
    m_observation = m_item->observe("*", [this](const Change&) { showItem(); }, { .delivery = Delivery::MainThread });
}

KTWhoseItemView::~KTWhoseItemView()
{
    // Ends the observation before the widgets go, so that no change can call showItem() on a view
    // that is half destroyed.
    m_observation = {};
}

QWidget* KTWhoseItemView::outlet(const QString& name) const
{
    return m_form ? Form::findOutlet(*m_form, name) : nullptr;
}

void KTWhoseItemView::connectControls()
{
    const auto chosen = [](PopUpButton* popUp, int index) {
        const QString name = popUp->item(index).representedObject;
        // An entry without a name is passed on as nullopt, the default argument of the item's
        // change functions.
        return name.isEmpty() ? std::nullopt : std::optional(name);
    };
    if (m_propertyPopUp)
        connect(m_propertyPopUp, &QComboBox::activated, this,
            [this, chosen](int index) { m_item->changeProperty(chosen(m_propertyPopUp, index)); });
    if (m_qualifierPopUp)
        connect(m_qualifierPopUp, &QComboBox::activated, this,
            [this, chosen](int index) { m_item->changeQualifier(chosen(m_qualifierPopUp, index)); });
    if (m_valuePopUp)
        connect(m_valuePopUp, &QComboBox::activated, this,
            [this, chosen](int index) { m_item->changeValue(chosen(m_valuePopUp, index)); });
    if (m_sizeUnitPopUp)
        connect(m_sizeUnitPopUp, &QComboBox::activated, this, [this, chosen](int index) {
            if (const auto unit = chosen(m_sizeUnitPopUp, index))
                m_item->changeSizeUnit(*unit);
        });
    // textEdited is sent for typing but not for setText(), so the two text fields need no check of
    // m_isShowing.
    if (m_valueField)
        connect(m_valueField, &QLineEdit::textEdited, this, [this](const QString& text) { m_item->setValue(text); });
    if (m_sizeValueField)
        connect(m_sizeValueField, &QLineEdit::textEdited, this, [this](const QString& text) {
            // The validator lets unfinished input such as "-" through. It is no number yet, so the
            // item keeps its last value until "-5" can be read.
            if (const auto number = numberOfText(text))
                m_item->setValue(*number);
        });
    if (m_datePicker)
        connect(m_datePicker, &QDateEdit::dateChanged, this, [this](QDate day) {
            // dateChanged is also sent when showItem() sets the date. For a row without a date
            // that is today, which would be stored as if the user had chosen it.
            if (!m_isShowing)
                m_item->setValue(day.startOfDay());
        });
    if (m_ratingIndicator)
        connect(m_ratingIndicator, &QAbstractSlider::valueChanged, this, [this](int stars) {
            if (!m_isShowing)
                m_item->setValue(double(stars));
        });

    // Makes a click handler from either of the action's functions. The view may be destroyed
    // during the call, so the handler passes its own reference to the item and uses no member
    // afterwards.
    const auto action = [this](void (KTFindItemsAction::*change)(const std::shared_ptr<KTWhoseViewItem>&)) {
        return [this, change] {
            // The row may go with the click.
            const auto item = m_item;
            if (const auto owner = m_action.lock())
                (owner.get()->*change)(item);
        };
    };
    if (m_addButton)
        connect(m_addButton, &QPushButton::clicked, this, action(&KTFindItemsAction::addWhoseItem));
    if (m_removeButton)
        connect(m_removeButton, &QPushButton::clicked, this, action(&KTFindItemsAction::removeWhoseItem));
}

void KTWhoseItemView::showPopUp(PopUpButton* popUp, const QStringList& names, const QString& selected,
    const std::function<QString(const QString&)>& title)
{
    if (!popUp)
        return;
    popUp->clear();
    for (const QString& name : names)
        popUp->appendItem({ .title = title(name), .representedObject = name });
    for (int index = 0; index < popUp->count(); ++index)
        popUp->setItemData(index, m_item->toolTipForName(names[index]), Qt::ToolTipRole);
    // A selected name that is not in the list leaves the first entry showing; the item is not told
    // of it.
    if (!popUp->selectMenuItemWithRepresentedObject(selected) && popUp->count() > 0)
        popUp->selectItemAtIndex(0);
}

void KTWhoseItemView::showItem()
{
    const QScopedValueRollback showing(m_isShowing, true);
    const Dictionary settings = m_item->settings();
    const auto nameTitle = [this](const QString& name) { return m_item->titleForName(name); };

    showPopUp(m_propertyPopUp, m_item->propertyNames(), settings["property"].toString(), nameTitle);
    showPopUp(m_qualifierPopUp, m_item->qualifierNames(), settings["qualifier"].toString(),
        &KTWhoseViewItem::titleForQualifier);

    // While the names are being loaded no editor is shown, only the progress indicator.
    const Editor editor = m_item->isLoadingValues() ? Editor::None : m_item->valueEditor();
    setShown(m_valueField, editor == Editor::Text);
    setShown(m_valuePopUp, editor == Editor::PopUp);
    setShown(m_sizeValueField, editor == Editor::Number || editor == Editor::DataSize);
    setShown(m_sizeUnitPopUp, editor == Editor::DataSize);
    setShown(m_datePicker, editor == Editor::Date);
    setShown(m_ratingIndicator, editor == Editor::Rating);
    setShown(m_progressIndicator, m_item->isLoadingValues());

    const Value value = settings["value"];
    // setText() moves the cursor to the end, so the field is written only when its text differs
    // from the value.
    if (editor == Editor::Text && m_valueField && m_valueField->text() != value.toString())
        m_valueField->setText(value.toString());
    if (editor == Editor::PopUp)
        showPopUp(m_valuePopUp, m_item->valueNames(), value.toString(), nameTitle);
    if ((editor == Editor::Number || editor == Editor::DataSize) && m_sizeValueField
        && numberOfText(m_sizeValueField->text()) != numberOfText(numberText(value)))
        m_sizeValueField->setText(numberText(value));
    if (editor == Editor::DataSize) {
        const QString unit = settings["sizeValue"].toString();
        showPopUp(m_sizeUnitPopUp, KTWhoseViewItem::sizeUnits(), unit.isEmpty() ? "bytes" : unit,
            [](const QString& name) { return KTLocalized(name); });
    }
    // The picker's day is stored as its start in local time, so the date is converted to local
    // time before its day is taken.
    if (editor == Editor::Date && m_datePicker)
        m_datePicker->setDate(value.isDate() ? value.toDate().toLocalTime().date() : QDate::currentDate());
    if (editor == Editor::Rating && m_ratingIndicator)
        m_ratingIndicator->setValue(int(std::lround(value.toReal())));
    if (m_removeButton)
        m_removeButton->setEnabled(true);
    // repaint() draws at once, without waiting for the event loop, so the progress indicator
    // appears even if the main thread stays busy with the request.
    if (m_item->isLoadingValues())
        repaint();
}

} // namespace kestrune
