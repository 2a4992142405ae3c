#pragma once

#include "Platform/Objects/Error.h"

#include <QWidget>

namespace kestrune {

class Bundle;

/// A widget that wants to know when its form is complete.
class FormAware {
public:
    /// All widgets of the form exist and are bound. The owner may be null.
    virtual void awakeFromForm(QWidget& form, const std::shared_ptr<Observable>& owner) = 0;

protected:
    ~FormAware() = default;
};

} // namespace kestrune

/// Qt Designer forms in bundles (".nib" resources). Main thread only.
///
/// A form is built, then bound, then woken. These dynamic string properties of its widgets have a meaning:
///
///     bindValue, bindSelectedIndex, …   "bind" and a binding's name: a key path from the owner; "!" before it negates
///     outlet                            the name under which `outlet` finds the widget, in place of its object name
///     command                           on a button: what it sends up the responder chain, starting from itself
///     itemObjects, itemTags             string lists: the data and the tags of a pop-up's items
///
/// Texts are looked up in the bundle's string table that has the form's name. Labels show plain text.
namespace kestrune::Form {

/// Null when the file is not a form or names a class that is not known. The bundle and the owner may be null.
std::unique_ptr<QWidget> load(
    const QString& path, const Bundle* bundle, const std::shared_ptr<Observable>& owner, Error* error = nullptr);
/// Loads the bundle's form of that name.
std::unique_ptr<QWidget> load(
    const Bundle& bundle, const QString& name, const std::shared_ptr<Observable>& owner, Error* error = nullptr);

/// Wires a widget that was built in code, and every widget in it, as `load` wires those of a form: the items of
/// pop-ups, the commands of buttons, the bindings to the owner, and last the `FormAware` widgets. Texts are left as
/// they are. Wire a widget once.
void wire(QWidget& view, const std::shared_ptr<Observable>& owner);

/// The widget of that name, or null.
QWidget* findOutlet(const QWidget& form, const QString& name);
template <class T> T* outlet(const QWidget& form, const QString& name)
{
    return dynamic_cast<T*>(findOutlet(form, name));
}

using WidgetFactory = QWidget* (*)(QWidget* parent);
/// The first class of a name keeps that name. From any thread.
bool registerClass(const QString& name, WidgetFactory factory);
/// A widget of a registered class, or null.
QWidget* makeWidget(const QString& className, QWidget* parent);

} // namespace kestrune::Form

/// In the source file of a widget class that forms may name. Its constructor takes the parent.
#define REGISTER_FORM_CLASS(Class)                                                                                     \
    [[maybe_unused]] static const bool registeredFormClass##Class                                                      \
        = ::kestrune::Form::registerClass(#Class, [](QWidget* parent) -> QWidget* { return new Class(parent); });
