#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// What a number field accepts.
struct NumberFormat {
    double minimum = -2'147'483'648.0;
    double maximum = 2'147'483'647.0;
    int fractionDigits = 0;
};

/// One control of a row of the predicate editor, and what it shows, as plain data.
struct RowControl {
    enum class Kind { PopUp, Text, Number, Date, Duration, Label, Custom };

    struct Item {
        QString title;
        Value value = {};
        bool isSeparator = false;

        static Item separator() { return { .title = {}, .isSeparator = true }; }
    };

    /// The first item that is not a separator is selected.
    static RowControl popUp(QList<Item> items);
    /// A pop-up with a single item. Those of several templates merge into a choice between them.
    static RowControl title(const QString& title);
    static RowControl text();
    static RowControl number(const Value& number, NumberFormat format = {}, int width = 0);
    /// A day, at first today.
    static RowControl date();
    /// A number of seconds below a day.
    static RowControl duration();
    static RowControl label(const QString& text);
    /// A widget of a class that forms may name, which is a kind of `QAbstractSlider`.
    static RowControl custom(const QString& className, int value);

    Kind kind = Kind::PopUp;
    /// The content of every kind but a pop-up.
    Value value = {};
    QList<Item> items = {};
    /// -1 when no item is selected.
    qsizetype selectedIndex = -1;
    NumberFormat format = {};
    /// The least width in points, or zero.
    int width = 0;
    QString className = {};

    /// Empty and nil when no item is selected.
    QString selectedTitle() const { return items.value(selectedIndex).title; }
    Value selectedValue() const { return items.value(selectedIndex).value; }
    template <class Enum> Enum selected() const { return static_cast<Enum>(selectedValue().toInteger()); }

    /// -1 when there is no such item.
    qsizetype indexOfTitle(const QString& title) const;
    qsizetype indexOfValue(const Value& wanted) const;
    /// Without such an item the selection stays.
    void selectTitle(const QString& title);
    void selectValue(const Value& wanted);
    void addSeparator() { items.append(Item::separator()); }
};

} // namespace kestrune
