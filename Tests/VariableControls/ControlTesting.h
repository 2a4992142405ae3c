/*
 * Sets up a workflow, an action and a window in which a single control can be tried as it would be
 * used. A test names the control's class to `load`, which writes a small form, loads it, attaches
 * the control to the action and gives it the focus. The test then acts on the control, by `drop`
 * for instance, and reads the outcome from the action's parameters or from the window's record of
 * edit requests.
 */
#pragma once

#include "Engine/Actions/Views/KTParameterControl.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/Views/KTVariableEditing.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Widgets/Form.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QApplication>
#include <QDropEvent>
#include <QVBoxLayout>

namespace kestrune {

/// A window that records which variables its controls want edited.
class ControlWindow : public QWidget, public KTVariableEditing {
public:
    void editVariable(const std::shared_ptr<KTVariable>& variable, QWidget*, std::optional<QPoint>) override
    {
        edited.append(variable);
    }

    // In the order of the requests, with repeats kept.
    KTVariableList edited;
};

/// A workflow with one action, whose parameter "p" the control under test is bound to.
class ControlTest : public testing::Test {
protected:
    ControlTest()
    {
        // The key exists from the start, with an empty text as its value, so a binding to
        // "parameters.p" has something to refer to.
        action->setParameters({ { "p", "" } });
        workflow->addAction(action);
        // The window owns the layout, and `load` reaches it again through `window.layout()`.
        new QVBoxLayout(&window);
        window.resize(500, 200);
    }

    std::shared_ptr<KTVariable> addText(const QString& name, const QString& value = "value")
    {
        return workflow->addVariable(std::make_shared<KTVariable>(name, KTVariableIdentifier::Text, value));
    }

    /// Builds the control from a form, as an action's view is built. `content` is the XML inside its element.
    template <class Control> Control& load(const QByteArray& binding, const QByteArray& content = {})
    {
        // The class name comes with its namespace: "kestrune::Name" splits at the colons into
        // "kestrune", "" and "Name", of which the form needs the last.
        const QByteArray name = QByteArray(Control::staticMetaObject.className()).split(':').last();
        // An empty binding leaves the control unbound.
        const QByteArray bound = binding.isEmpty()
            ? QByteArray()
            : "<property name='" + binding + "' stdset='0'><string>parameters.p</string></property>";
        // The parts are pasted in unescaped, so `binding` and `content` must already be valid XML.
        const QString path = writeFile(scratchPath("main.nib"),
            "<ui version='4.0'><widget class='QWidget' name='form'><layout class='QVBoxLayout'><item><widget class='"
                + name + "' name='control'>" + bound + content + "</widget></item></layout></widget></ui>");
        // Ownership is given up here and passes to the window when the form is added to its
        // layout.
        QWidget* form = Form::load(path, nullptr, action).release();
        window.layout()->addWidget(form);
        auto* control = Form::outlet<Control>(*form, "control");
        control->attachToAction(action);
        // Comes before the focus is set, since a widget gets the keyboard only in an active
        // window.
        showAndActivate(window);
        control->setFocus();
        return *control;
    }

    Value parameter() const { return action->parameters()["p"]; }
    Value property(const char* key) const { return action->parameterProperties()["p"][key]; }
    Value valueAtRun() const { return (*action->createRuntimeParameters())["p"]; }

    /// Whether the widget took the drop.
    static bool drop(QWidget& target, QPoint point, const QMimeData& contents)
    {
        QDragEnterEvent enter(point, Qt::CopyAction, &contents, Qt::LeftButton, {});
        QDropEvent dropped(point, Qt::CopyAction, &contents, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &enter);
        // As in a real drag, a target that refuses the entering drag is never sent the drop.
        return enter.isAccepted() && QApplication::sendEvent(&target, &dropped) && dropped.isAccepted();
    }

    static bool drop(QWidget& target, QPoint point, const Array& variables)
    {
        // May live on the stack because both events are delivered before `drop` returns.
        QMimeData contents;
        KTPasteboardVariables::write(contents, variables);
        return drop(target, point, contents);
    }

    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    std::shared_ptr<TestAction> action = TestAction::create();
    // Declared last and so destroyed first: the controls in it go while the action and the
    // workflow are still held.
    ControlWindow window;
};

} // namespace kestrune
