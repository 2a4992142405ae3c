/*
 * Keeps a property of a control in step with the value at a key path of an observable source.
 * `start()` observes the source and shows its value through the control's own `Bindable` or else
 * through `StandardBindings`; after that `refresh()` carries changes to the control and `write()`
 * carries them back. `m_isTransferring` is set during either, so that one does not set off the
 * other.
 */
#include "Platform/Widgets/Binding.h"

#include "Platform/Objects/Exception.h"
#include "Platform/System/Log.h"
#include "Platform/Widgets/StandardBindings.h"

#include <QPointer>
#include <QWidget>

namespace kestrune {

Binding::Binding(
    QWidget& control, QString name, const std::shared_ptr<Observable>& source, KeyPath path, Transform transform)
    : QObject(&control)
    , m_control(control)
    , m_name(std::move(name))
    , m_source(source)
    , m_path(std::move(path))
    , m_transform(transform)
{
    // The name is how `find()` gets the binding back from among the control's children.
    setObjectName(m_name);
}

Binding& Binding::bind(QWidget& control, const QString& name, const std::shared_ptr<Observable>& source,
    const KeyPath& path, Transform transform)
{
    // A second binding of the same name replaces the first, so `find()` has one to return.
    unbind(control, name);
    auto* binding = new Binding(control, name, source, path, transform);
    binding->start();
    return *binding;
}

void Binding::start()
{
    if (const auto source = m_source.lock())
        m_observation
            = source->observe(m_path, [this](const Change&) { refresh(); }, { .delivery = Delivery::MainThread });

    auto* bindable = dynamic_cast<Bindable*>(&m_control);
    m_isTransferring = true;
    const bool isCustom = bindable && bindable->showBoundValue(m_name, value());
    m_isTransferring = false;
    if (isCustom)
        return;

    m_showInStandardControl
        = StandardBindings::connect(m_control, m_name, *this, std::bind_front(&Binding::write, this));
    if (!m_showInStandardControl)
        Log::message("A %@ has no binding \"%@\".", m_control.metaObject()->className(), m_name);
    refresh();
}

void Binding::unbind(QWidget& control, const QString& name)
{
    delete find(control, name);
}

Binding* Binding::find(const QWidget& control, const QString& name)
{
    return control.findChild<Binding*>(name, Qt::FindDirectChildrenOnly);
}

void Binding::commit(QWidget& control, const QString& name, const Value& value)
{
    if (Binding* binding = find(control, name))
        binding->write(value);
}

Value Binding::transformed(const Value& value) const
{
    // Negating is its own inverse, so the same step serves both directions: a stored true shows as
    // false, and false written back is stored as true.
    return m_transform == Transform::Negate ? Value(!value.toBool()) : value;
}

Value Binding::value() const
{
    const auto source = m_source.lock();
    return transformed(source ? source->valueForKeyPath(m_path) : Value());
}

void Binding::refresh()
{
    if (std::exchange(m_isTransferring, true))
        return;
    if (m_showInStandardControl)
        m_showInStandardControl(value());
    else if (auto* bindable = dynamic_cast<Bindable*>(&m_control))
        bindable->showBoundValue(m_name, value());
    m_isTransferring = false;
}

void Binding::write(const Value& value)
{
    const auto source = m_source.lock();
    if (!source || std::exchange(m_isTransferring, true))
        return;
    // An observer of the source may throw, or do away with the control.
    const QPointer<Binding> self(this);
    // The path is copied because the binding, and `m_path` with it, may be deleted while the
    // source is still using it.
    logExceptions([&, path = m_path] { source->setValueForKeyPath(path, transformed(value)); });
    if (self)
        m_isTransferring = false;
}

} // namespace kestrune
