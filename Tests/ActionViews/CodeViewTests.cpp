/*
 * Tests action views that are built in code rather than read from a form. The first test makes the
 * widgets by hand, names their bindings in dynamic properties and lets the action wire them, then
 * checks both directions, from parameters to widgets and back. The second installs the example
 * bundle, edits its parameters through its view and runs it.
 */
#include "Engine/Actions/Views/KTParameterControl.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/Widgets/Binding.h"
#include "Tests/ActionViews/ActionViewTesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <filesystem>

namespace kestrune {
namespace {

/// Notes the action that it is handed.
class HandedControl : public QWidget, public KTParameterControl {
public:
    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override { handed = action; }

    std::shared_ptr<KTBundleAction> handed;
};

TEST(CodeView, IsWiredAsAFormIs)
{
    const auto action
        = TestAction::create({ .parameters = { { "prefix", "> " }, { "mode", "b" }, { "skips", true } } });
    QWidget view;
    auto* layout = new QVBoxLayout(&view);
    auto* prefix = new QLineEdit;
    prefix->setProperty("bindValue", "parameters.prefix");
    auto* mode = new QComboBox;
    mode->addItems({ "First", "Second" });
    // Pairs with the titles by position: the stored mode "b" shows "Second", and choosing index 0
    // stores "a".
    mode->setProperty("itemObjects", QStringList { "a", "b" });
    mode->setProperty("bindSelectedObject", "parameters.mode");
    auto* skips = new QCheckBox("Skip");
    // The exclamation mark negates: skips starts as true, so the box is disabled until the
    // parameter becomes false.
    skips->setProperty("bindEnabled", "!parameters.skips");
    auto* control = new HandedControl;
    for (QWidget* widget : std::initializer_list<QWidget*> { prefix, mode, skips, control })
        layout->addWidget(widget);

    KTViewScripts scripts;
    // The widgets and their properties have to be complete by now, since this call does the
    // wiring.
    action->_postLoadView(view, scripts);
    EXPECT_EQ(prefix->text(), "> ");
    EXPECT_EQ(mode->currentText(), "Second");
    EXPECT_FALSE(skips->isEnabled());
    EXPECT_EQ(control->handed, action);

    QTest::keyClicks(prefix, "#");
    EXPECT_EQ(action->parameters()["prefix"], "> #");
    // As a person chooses, which a change made by the program is not.
    mode->setCurrentIndex(0);
    Q_EMIT mode->activated(0);
    EXPECT_EQ(action->parameters()["mode"], "a");
    action->parameters().set("skips", false);
    EXPECT_TRUE(skips->isEnabled());
}

TEST(CodeView, TheExampleBuildsItsViewInCode)
{
    const QString library = Locations::path(Folder::UserLibrary, "Kestrune/Prefix Lines.action");
    // The recursive copy creates the bundle's own folder but not the folders above it.
    std::filesystem::create_directories(Files::parent(library).toStdString());
    std::filesystem::copy(examplePath("Prefix Lines.action").toStdString(), library.toStdString(),
        std::filesystem::copy_options::recursive);
    const auto workflow = openDocument({ actionEntry("org.example.PrefixLines") });
    const auto action = firstAction(*workflow);
    ASSERT_TRUE(action->view());

    auto* prefix = action->view()->findChild<QLineEdit*>();
    auto* skips = action->view()->findChild<QCheckBox*>();
    ASSERT_TRUE(prefix && skips);
    EXPECT_EQ(prefix->text(), "> ");
    // The stored prefix is still in the field, and typed keys would be added to it.
    prefix->clear();
    QTest::keyClicks(prefix, "- ");
    skips->click();
    EXPECT_EQ(action->parameters()["prefix"], "- ");
    EXPECT_EQ(action->parameters()["skipEmptyLines"], true);

    const TestRun run({ action }, Array { "a", "", "b" });
    run.runToEnd();
    // Three items go in and two come out, as skipEmptyLines is now on.
    EXPECT_EQ(run.workflow->output(), Value(Array { "- a", "- b" }));
}

} // namespace
} // namespace kestrune
