#pragma once

#include "Tests/Support/Testing.h"

#include <QTest>
#include <QWidget>

// What tests of widgets may use. They run on Qt's off-screen platform, whose one screen is 800 by 800.

QT_BEGIN_NAMESPACE
void PrintTo(const QRect& rect, std::ostream* stream);
QT_END_NAMESPACE

namespace kestrune {

class PredicateEditor;
class PredicateRowView;

/// Shows the window and waits until it is laid out and has the keyboard.
void showAndActivate(QWidget& window);

/// What a row's controls show, joined with "|": of each, its current text, text or value, whichever it has first.
QString textOf(const PredicateRowView& row);

/// What a row's pop-ups, fields and labels show, joined with "|". Other controls, such as steppers and buttons, are
/// passed over.
QString popUpsAndFieldsOf(const PredicateRowView& row);
/// `popUpsAndFieldsOf` of each row of the editor.
QStringList rowTexts(const PredicateEditor& editor);

} // namespace kestrune
