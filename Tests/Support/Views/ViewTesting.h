#pragma once

#include "Tests/Support/Testing.h"

#include <QTest>
#include <QWidget>

// What tests of widgets may use. They run on Qt's off-screen platform, whose one screen is 800 by 800.

QT_BEGIN_NAMESPACE
void PrintTo(const QRect& rect, std::ostream* stream);
QT_END_NAMESPACE

namespace kestrune {

/// Shows the window and waits until it is laid out and has the keyboard.
void showAndActivate(QWidget& window);

} // namespace kestrune
