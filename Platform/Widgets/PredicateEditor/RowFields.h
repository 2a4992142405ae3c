#pragma once

#include "Platform/Predicates/Rows/RowControl.h"

#include <functional>

class QWidget;

namespace kestrune {

/// The widget for any control of a row but a pop-up. The row owns it. The handler gets each value that the user enters,
/// until the widget is disconnected from the row.
QWidget* makeRowField(const RowControl& control, QWidget& row, const std::function<void(const Value&)>& didEnter);

} // namespace kestrune
