/*
 * Brings windows to the front and turns what their controls show into plain text that expectations
 * can compare. `rowTexts` builds on `popUpsAndFieldsOf`, which picks controls by class, while
 * `textOf` picks by the properties that a control has.
 */
#include "Tests/Support/Views/ViewTesting.h"

#include "Platform/Widgets/PredicateEditor/PredicateEditor.h"
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

QT_BEGIN_NAMESPACE
void PrintTo(const QRect& rect, std::ostream* stream)
{
    *stream << rect.width() << 'x' << rect.height() << " at " << rect.x() << ',' << rect.y();
}
QT_END_NAMESPACE

namespace kestrune {

void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // A window that does not become active in time fails the test without ending it, so the
    // caller's next steps still run.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 30'000));
}

QString textOf(const PredicateRowView& row)
{
    QStringList parts;
    for (const QWidget* control : row.controls()) {
        // The order decides: a spin box has both a text and a value, and its text, with any
        // suffix, wins. A name that a control lacks gives an invalid variant, while an empty text
        // is valid and still adds its empty part.
        for (const char* name : { "currentText", "text", "value" }) {
            if (const QVariant text = control->property(name); text.isValid()) {
                parts.append(text.toString());
                break;
            }
        }
    }
    return parts.join(u'|');
}

QString popUpsAndFieldsOf(const PredicateRowView& row)
{
    QStringList parts;
    for (const QWidget* control : row.controls()) {
        if (const auto* choice = qobject_cast<const QComboBox*>(control))
            parts.append(choice->currentText());
        else if (const auto* field = qobject_cast<const QLineEdit*>(control))
            parts.append(field->text());
        else if (const auto* label = qobject_cast<const QLabel*>(control))
            parts.append(label->text());
    }
    return parts.join(u'|');
}

QStringList rowTexts(const PredicateEditor& editor)
{
    QStringList texts;
    for (const PredicateRowView* row : editor.rowViews())
        texts.append(popUpsAndFieldsOf(*row));
    return texts;
}

} // namespace kestrune
