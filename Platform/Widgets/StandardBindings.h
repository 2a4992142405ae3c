#pragma once

#include "Platform/Objects/Value.h"

class QObject;
class QWidget;

/// How the bindings named in `BindingName` reach Qt's own widgets. For `Binding` alone.
namespace kestrune::StandardBindings {

using Setter = std::function<void(const Value&)>;

/// Passes the control's edits to `write` for as long as the context lives. Answers what shows a value in the control,
/// which is empty when it has no such binding.
Setter connect(QWidget& control, const QString& name, QObject& context, const Setter& write);

} // namespace kestrune::StandardBindings
