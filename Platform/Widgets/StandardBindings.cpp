#include "Platform/Widgets/StandardBindings.h"

#include "Platform/Widgets/Binding.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

namespace kestrune::StandardBindings {

namespace {

/// What a token field stored in pieces reads as one text.
QString textOf(const Value& value)
{
    if (value.isNil() || value.isNull())
        return {};
    return value.isArray() ? value.toArray().join() : value.description();
}

int integerOf(const Value& value)
{
    return int(std::clamp<qint64>(value.toInteger(), INT_MIN, INT_MAX));
}

QDateTime dateOf(const Value& value)
{
    return value.toDate().toLocalTime();
}

Value valueOf(const QVariant& data)
{
    switch (data.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return data.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return data.toLongLong();
    case QMetaType::Double:
        return data.toDouble();
    default:
        return data.toString();
    }
}

Value valueOfItem(const QComboBox& popUp, int index, const QString& name)
{
    if (name == BindingName::SelectedIndex)
        return index;
    if (name == BindingName::SelectedObject)
        return valueOf(popUp.itemData(index));
    if (name == BindingName::SelectedTag)
        return popUp.itemData(index, Binding::TagRole).toLongLong();
    const QVariant original = popUp.itemData(index, Binding::OriginalTitleRole);
    return original.isValid() ? original.toString() : popUp.itemText(index);
}

class Connector {
public:
    Connector(QWidget& control, QObject& context, const Setter& write)
        : m_control(control)
        , m_context(context)
        , m_write(write)
    {
    }

    Setter value() const
    {
        return firstOf({
            [&] { return property(&QLineEdit::text, &QLineEdit::setText, &QLineEdit::textChanged, textOf); },
            [&] {
                return property(
                    &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText, &QPlainTextEdit::textChanged, textOf);
            },
            [&] {
                return property(&QAbstractButton::isChecked, &QAbstractButton::setChecked, &QAbstractButton::toggled,
                    &Value::toBool);
            },
            [&] {
                return property(&QGroupBox::isChecked, &QGroupBox::setChecked, &QGroupBox::toggled, &Value::toBool);
            },
            [&] { return property(&QSpinBox::value, &QSpinBox::setValue, &QSpinBox::valueChanged, integerOf); },
            [&] {
                return property(
                    &QDoubleSpinBox::value, &QDoubleSpinBox::setValue, &QDoubleSpinBox::valueChanged, &Value::toReal);
            },
            [&] {
                return property(
                    &QAbstractSlider::value, &QAbstractSlider::setValue, &QAbstractSlider::valueChanged, integerOf);
            },
            [&] {
                return property(
                    &QDateTimeEdit::dateTime, &QDateTimeEdit::setDateTime, &QDateTimeEdit::dateTimeChanged, dateOf);
            },
            [&] {
                return property(
                    &QComboBox::currentText, &QComboBox::setCurrentText, &QComboBox::currentTextChanged, textOf);
            },
            [&] { return labelText(); },
        });
    }

    Setter selectedIndex() const
    {
        return firstOf({
            [&] { return selection(BindingName::SelectedIndex); },
            [&] {
                return property(
                    &QTabWidget::currentIndex, &QTabWidget::setCurrentIndex, &QTabWidget::currentChanged, integerOf);
            },
            [&] {
                return property(&QStackedWidget::currentIndex, &QStackedWidget::setCurrentIndex,
                    &QStackedWidget::currentChanged, integerOf);
            },
            [&] { return radioButtons(); },
        });
    }

    Setter selection(const QString& name) const
    {
        auto* popUp = qobject_cast<QComboBox*>(&m_control);
        if (!popUp)
            return {};
        // Not at every change of the index, which also moves when items come and go.
        QObject::connect(popUp, &QComboBox::activated, &m_context,
            [popUp, name, write = m_write](int index) { write(valueOfItem(*popUp, index, name)); });
        return [popUp, name](const Value& value) {
            if (value.isNil())
                return;
            int index = 0;
            while (index < popUp->count() && valueOfItem(*popUp, index, name) != value)
                ++index;
            popUp->setCurrentIndex(index < popUp->count() ? index : -1);
        };
    }

    Setter contentValues() const
    {
        auto* popUp = qobject_cast<QComboBox*>(&m_control);
        if (!popUp)
            return {};
        return [popUp](const Value& titles) {
            popUp->clear();
            popUp->addItems(titles.toStringList());
            for (const char* name : { BindingName::SelectedValue, BindingName::SelectedIndex }) {
                if (Binding* selection = Binding::find(*popUp, name))
                    selection->refresh();
            }
        };
    }

private:
    static Setter firstOf(std::initializer_list<std::function<Setter()>> candidates)
    {
        for (const auto& candidate : candidates) {
            if (Setter show = candidate())
                return show;
        }
        return {};
    }

    template <class Control, class T>
    Setter property(T (Control::*get)() const, auto set, auto changed, auto convert) const
    {
        auto* control = qobject_cast<Control*>(&m_control);
        if (!control)
            return {};
        QObject::connect(control, changed, &m_context, [control, get, write = m_write] { write((control->*get)()); });
        return [=](const Value& value) {
            // Setting the text that a field has already would cost it its cursor and its undo history.
            if (const T shown = std::invoke(convert, value); shown != (control->*get)())
                (control->*set)(shown);
        };
    }

    Setter labelText() const
    {
        auto* label = qobject_cast<QLabel*>(&m_control);
        if (!label)
            return {};
        label->setTextFormat(Qt::PlainText);
        return [label](const Value& value) { label->setText(textOf(value)); };
    }

    Setter radioButtons() const
    {
        const auto buttons = m_control.findChildren<QRadioButton*>();
        for (qsizetype index = 0; index < buttons.size(); ++index)
            QObject::connect(buttons[index], &QRadioButton::clicked, &m_context, std::bind(m_write, index));
        if (buttons.isEmpty())
            return {};
        return [control = &m_control](const Value& value) {
            if (QRadioButton* button = control->findChildren<QRadioButton*>().value(integerOf(value)))
                button->setChecked(true);
        };
    }

    QWidget& m_control;
    QObject& m_context;
    const Setter& m_write;
};

} // namespace

Setter connect(QWidget& control, const QString& name, QObject& context, const Setter& write)
{
    const Connector connector(control, context, write);
    if (name == BindingName::Value)
        return connector.value();
    if (name == BindingName::SelectedIndex)
        return connector.selectedIndex();
    if (name == BindingName::SelectedValue || name == BindingName::SelectedObject || name == BindingName::SelectedTag)
        return connector.selection(name);
    if (name == BindingName::ContentValues)
        return connector.contentValues();
    if (name == BindingName::Enabled)
        return [&control](const Value& value) { control.setEnabled(value.toBool()); };
    if (name == BindingName::Hidden)
        return [&control](const Value& value) { control.setHidden(value.toBool()); };
    return {};
}

} // namespace kestrune::StandardBindings
