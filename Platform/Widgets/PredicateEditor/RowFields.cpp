/*
 * Makes the input widget for one control of a row and turns its changes into values for the
 * handler. The kind of the control picks the maker, which puts in the present value first and
 * connects the handler last, so that building a field reports nothing. The row is the receiver of
 * these connections, and cutting a field off from it therefore silences the field.
 */
#include "Platform/Widgets/PredicateEditor/RowFields.h"

#include "Platform/System/Clock.h"
#include "Platform/Widgets/Form.h"

#include <QAbstractSlider>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

namespace kestrune {
namespace {

using Handler = std::function<void(const Value&)>;

QWidget* makeLabel(const QString& text, QWidget& row)
{
    auto* label = new QLabel(text, &row);
    // By default a label would take a title that looks like markup for rich text.
    label->setTextFormat(Qt::PlainText);
    // A narrow editor makes its row taller rather than cut the words.
    label->setWordWrap(text.contains(u' '));
    return label;
}

QWidget* makeTextField(const RowControl& control, QWidget& row, const Handler& didEnter)
{
    auto* field = new QLineEdit(control.value.toString(), &row);
    QObject::connect(field, &QLineEdit::textChanged, &row, [=](const QString& text) { didEnter(text); });
    return field;
}

QWidget* makeNumberField(const RowControl& control, QWidget& row, const Handler& didEnter)
{
    auto* field = new QDoubleSpinBox(&row);
    // Decimals and range go before the value, because the box rounds and clamps a value to what is
    // set at the time. With its default range of 0 to 99.99, a value of 250 would become 99.99.
    field->setDecimals(control.format.fractionDigits);
    field->setRange(control.format.minimum, control.format.maximum);
    field->setValue(control.value.toReal());
    field->setAlignment(Qt::AlignRight);
    // Its own idea of a width is that of the largest number.
    const int roomForDigits = field->fontMetrics().horizontalAdvance(QString(4 + field->decimals(), u'0')) + 34;
    // With two decimals there is room for 4 + 2 = 6 digits and 34 pixels more. A greater width in
    // the control wins.
    field->setFixedWidth(std::max(control.width, roomForDigits));
    // Without decimals the handler gets an integer rather than a real number.
    QObject::connect(field, &QDoubleSpinBox::valueChanged, &row,
        [=](double number) { didEnter(field->decimals() == 0 ? Value(qRound64(number)) : Value(number)); });
    return field;
}

QWidget* makeDateField(const RowControl& control, QWidget& row, const Handler& didEnter)
{
    // The same zone turns the stored time into a day and the chosen day back into a time. It
    // decides which day is shown: 23:00 UTC belongs to the next day in a zone two hours ahead.
    const QTimeZone zone = Clock::current()->timeZone();
    auto* field = new QDateEdit(control.value.toDate().toTimeZone(zone).date(), &row);
    field->setCalendarPopup(true);
    // With two digits for the year, other centuries could not be entered.
    if (QString format = field->displayFormat(); !format.contains("yyyy"))
        field->setDisplayFormat(format.replace("yy", "yyyy"));
    // Noon is the same day in the most time zones.
    QObject::connect(field, &QDateEdit::dateChanged, &row, [=](QDate day) {
        didEnter(QDateTime(day, { 12, 0 }, zone));
    });
    return field;
}

QWidget* makeDurationField(const RowControl& control, QWidget& row, const Handler& didEnter)
{
    // The duration is shown as the time that long after midnight: 3725 seconds appear as 01:02:05,
    // and `secsTo` turns that back into 3725.
    auto* field = new QTimeEdit(QTime(0, 0).addSecs(static_cast<int>(control.value.toInteger())), &row);
    field->setDisplayFormat("HH:mm:ss");
    QObject::connect(field, &QTimeEdit::timeChanged, &row, [=](QTime time) { didEnter(QTime(0, 0).secsTo(time)); });
    return field;
}

QWidget* makeCustomField(const RowControl& control, QWidget& row, const Handler& didEnter)
{
    QWidget* widget = Form::makeWidget(control.className, &row);
    // A slider is filled and connected. Another widget is returned as it was made, and if the
    // class name gives none, a label describes the value.
    auto* field = qobject_cast<QAbstractSlider*>(widget);
    if (!field)
        return widget ? widget : makeLabel(control.value.description(), row);
    field->setValue(static_cast<int>(control.value.toInteger()));
    QObject::connect(field, &QAbstractSlider::valueChanged, &row, [=](int value) { didEnter(value); });
    return field;
}

} // namespace

QWidget* makeRowField(const RowControl& control, QWidget& row, const Handler& didEnter)
{
    switch (control.kind) {
    case RowControl::Kind::Text:
        return makeTextField(control, row, didEnter);
    case RowControl::Kind::Number:
        return makeNumberField(control, row, didEnter);
    case RowControl::Kind::Date:
        return makeDateField(control, row, didEnter);
    case RowControl::Kind::Duration:
        return makeDurationField(control, row, didEnter);
    case RowControl::Kind::Custom:
        return makeCustomField(control, row, didEnter);
    default:
        // A label never calls the handler, so the caller may pass an empty one.
        return makeLabel(control.value.toString(), row);
    }
}

} // namespace kestrune
