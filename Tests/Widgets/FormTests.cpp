/*
 * Checks that a form is built from a bundle's files with its widgets bound to an observable
 * dictionary, and that a binding carries values both ways. For the form tests, loadForm writes a
 * small bundle to the scratch folder and loads it, so they supply only widgets and data. KeyReader
 * notes what it finds when it is woken, which reveals the order of the steps.
 */
#include "Platform/System/Bundle.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/Form.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <thread>

namespace kestrune {
namespace {

class KeyReader : public QLineEdit, public FormAware {
public:
    using QLineEdit::QLineEdit;
    void awakeFromForm(QWidget&, const std::shared_ptr<Observable>&) override
    {
        // The key path and the text are both there only if binding came before waking. The widget
        // needs a value binding for this.
        seen = Binding::find(*this, BindingName::Value)->keyPath().toString() + "=" + text();
    }
    QString seen;
};
REGISTER_FORM_CLASS(KeyReader)

std::unique_ptr<QWidget> loadForm(const QByteArray& widgets, const Dictionary& owner, Error* error = nullptr)
{
    writeFile(scratchPath("A.action/Contents/Resources/en.lproj/main.strings"), R"("slow" = "Slowly";)");
    // The widgets go in as raw text, so a broken fragment makes a broken file.
    writeFile(scratchPath("A.action/Contents/Resources/main.nib"),
        "<ui version='4.0'><widget class='QWidget' name='view'>" + widgets + "</widget></ui>");
    return Form::load(*Bundle::atPath(scratchPath("A.action")), "main", owner.observable(), error);
}

TEST(Form, IsBuiltThenBoundThenWokenAndStoresTitlesUntranslated)
{
    // off is true and the form binds !parameters.off, so the field has to end up disabled.
    const Dictionary owner { { "parameters",
        Dictionary { { "name", "<b>x" }, { "speed", "fast" }, { "off", true } } } };
    const auto form = loadForm(R"(
        <widget class="KeyReader" name="a">
            <property name="outlet" stdset="0"><string>nameField</string></property>
            <property name="bindValue" stdset="0"><string>parameters.name</string></property>
            <property name="bindEnabled" stdset="0"><string>!parameters.off</string></property></widget>
        <widget class="QLabel" name="label"/>
        <widget class="QComboBox" name="speed">
            <item><property name="text"><string>slow</string></property></item>
            <item><property name="text"><string>fast</string></property></item>
            <property name="bindSelectedValue" stdset="0"><string>parameters.speed</string></property></widget>)",
        owner);
    ASSERT_TRUE(form);
    EXPECT_EQ(Form::outlet<KeyReader>(*form, "nameField")->seen, "parameters.name=<b>x");
    EXPECT_FALSE(Form::findOutlet(*form, "nameField")->isEnabled());
    EXPECT_EQ(Form::outlet<QLabel>(*form, "label")->textFormat(), Qt::PlainText);

    auto* speed = Form::outlet<QComboBox>(*form, "speed");
    EXPECT_EQ(speed->currentIndex(), 1);
    // Up goes from fast to slow. The title is shown translated, but the dictionary gets the
    // untranslated one, so stored data does not depend on the language.
    QTest::keyClick(speed, Qt::Key_Up);
    EXPECT_EQ(speed->currentText(), "Slowly");
    EXPECT_EQ(owner["parameters"]["speed"], "slow");
}

TEST(Form, RefusesDamageAndUnknownClasses)
{
    // The first is malformed XML, and the second names a class that was never registered.
    for (const char* widgets : { "<widget", "<widget class='Missing' name='a'/>" }) {
        Error error;
        EXPECT_FALSE(loadForm(widgets, {}, &error)) << widgets;
        EXPECT_TRUE(error);
    }
}

TEST(Binding, WritesOnlyEditsAndFollowsAReplacedLinkFromAnyThread)
{
    Dictionary owner { { "parameters", Dictionary { { "text", 12 } } } };
    QLineEdit field;
    Binding::bind(field, BindingName::Value, owner.observable(), "parameters.text");
    EXPECT_EQ(field.text(), "12");
    // Showing 12 as text must not turn the stored number into a string.
    EXPECT_TRUE(owner["parameters"]["text"].isInteger());

    // Typing in the middle shows that an edit does not come back as a new text. That would send
    // the cursor to the end after the a and give 1a2b.
    field.setCursorPosition(1);
    QTest::keyClicks(&field, "ab");
    EXPECT_EQ(owner["parameters"]["text"], "1ab2");

    std::thread([&] { owner.set("parameters", Dictionary { { "text", "new" } }); }).join();
    // The write is over once the thread has joined, yet the field changes only when this thread,
    // to which the widget belongs, handles its events.
    EXPECT_EQ(field.text(), "1ab2");
    EXPECT_TRUE(waitUntil([&] { return field.text() == "new"; }));

    Binding::unbind(field, BindingName::Value);
    QTest::keyClicks(&field, "!");
    EXPECT_EQ(owner["parameters"]["text"], "new");
}

} // namespace
} // namespace kestrune
