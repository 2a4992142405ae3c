#include "Platform/Predicates/Rows/RowControl.h"

#include "Platform/System/Clock.h"

#include <algorithm>

namespace kestrune {
namespace {

qsizetype firstChoice(const QList<RowControl::Item>& items, const auto& isWanted)
{
    const auto found
        = std::ranges::find_if(items, [&](const auto& item) { return !item.isSeparator && isWanted(item); });
    return found == items.end() ? -1 : found - items.begin();
}

} // namespace

RowControl RowControl::popUp(QList<Item> items)
{
    const qsizetype first = firstChoice(items, [](const Item&) { return true; });
    return { .items = std::move(items), .selectedIndex = first };
}

RowControl RowControl::title(const QString& title)
{
    return popUp({ Item { title } });
}

RowControl RowControl::text()
{
    return { .kind = Kind::Text, .value = QString() };
}

RowControl RowControl::number(const Value& number, NumberFormat format, int width)
{
    return { .kind = Kind::Number, .value = number, .format = format, .width = width };
}

RowControl RowControl::date()
{
    return { .kind = Kind::Date, .value = Clock::current()->now() };
}

RowControl RowControl::duration()
{
    return { .kind = Kind::Duration, .value = 0 };
}

RowControl RowControl::label(const QString& text)
{
    return { .kind = Kind::Label, .value = text };
}

RowControl RowControl::custom(const QString& className, int value)
{
    return { .kind = Kind::Custom, .value = value, .className = className };
}

qsizetype RowControl::indexOfTitle(const QString& title) const
{
    return firstChoice(items, [&](const Item& item) { return item.title == title; });
}

qsizetype RowControl::indexOfValue(const Value& wanted) const
{
    return firstChoice(items, [&](const Item& item) { return item.value == wanted; });
}

void RowControl::selectTitle(const QString& title)
{
    if (const qsizetype index = indexOfTitle(title); index >= 0)
        selectedIndex = index;
}

void RowControl::selectValue(const Value& wanted)
{
    if (const qsizetype index = indexOfValue(wanted); index >= 0)
        selectedIndex = index;
}

} // namespace kestrune
