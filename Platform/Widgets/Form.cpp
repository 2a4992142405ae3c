/*
 * Turns a Designer form, or a tree of widgets built in code, into a working one. `load` lets a
 * `Builder` make and list the widgets, then goes over that list once for each step: items and
 * commands, translation, bindings, waking. `wire` does the same over a snapshot of an existing
 * tree, without translation. A step ends for the whole form before the next begins, since later
 * steps rely on earlier ones. Widget classes come from a shared, locked table of factories that
 * `registerClass` fills.
 */
#include "Platform/Widgets/Form.h"

#include "Platform/Objects/Format.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QUiLoader>

namespace kestrune::Form {

namespace {

struct Classes {
    std::mutex mutex;
    QHash<QString, WidgetFactory> factories;
};

Classes& classes()
{
    // Made on first use and never deleted, so that static initialisers in other source files can
    // register in any order.
    static auto* registered = new Classes;
    return *registered;
}

// Null for an unknown name. The lock is released before the caller runs the factory, so a factory
// may itself call `makeWidget`.
WidgetFactory factoryFor(const QString& name)
{
    const std::lock_guard lock(classes().mutex);
    return classes().factories.value(name);
}

class Builder : public QUiLoader {
public:
    Builder()
    {
        clearPluginPaths();
        // Texts stay as the form has them, for `localize` to look up in the bundle's own table.
        setTranslationEnabled(false);
    }

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // A registered class goes before Qt's of the same name. "Line" is exempt below because the
        // loader makes a `QFrame` for it, whose class name differs though nothing is unknown.
        const WidgetFactory factory = factoryFor(className);
        QWidget* widget = factory ? factory(parent) : QUiLoader::createWidget(className, parent, name);
        // For a class that it does not know, the loader makes the base that the form declares.
        if (!widget || (!factory && className != "Line" && className != widget->metaObject()->className()))
            unknownClass = className;
        if (widget) {
            widget->setObjectName(name);
            widgets.append(widget);
        }
        return widget;
    }

    /// Those that the form names, without the parts that they are made of.
    QList<QPointer<QWidget>> widgets;
    QString unknownClass;
};

using Translator = std::function<QString(const QString&)>;

void localize(QWidget& widget, const Translator& translate)
{
    const auto localizeProperty = [&](const char* name) {
        if (const QString text = widget.property(name).toString(); !text.isEmpty())
            widget.setProperty(name, translate(text));
    };
    for (const char* name :
        { "windowTitle", "toolTip", "accessibleName", "placeholder", "placeholderText", "title", "suffix" })
        localizeProperty(name);
    if (qobject_cast<QLabel*>(&widget) || qobject_cast<QAbstractButton*>(&widget))
        localizeProperty("text");

    if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
        for (int index = 0; index < tabs->count(); ++index)
            tabs->setTabText(index, translate(tabs->tabText(index)));
    } else if (auto* popUp = qobject_cast<QComboBox*>(&widget)) {
        for (int index = 0; index < popUp->count(); ++index) {
            // Has to come before the title is overwritten, or the form's own title would be lost.
            popUp->setItemData(index, popUp->itemText(index), Binding::OriginalTitleRole);
            popUp->setItemText(index, translate(popUp->itemText(index)));
        }
    }
}

void configure(QWidget& widget)
{
    if (auto* popUp = qobject_cast<QComboBox*>(&widget)) {
        const QStringList objects = widget.property("itemObjects").toStringList();
        for (int index = 0; index < objects.size(); ++index)
            popUp->setItemData(index, objects[index]);
        // Tags go by position: "10", "20" give the second item the tag 20. Text that is no number
        // gives 0.
        const QStringList tags = widget.property("itemTags").toStringList();
        for (int index = 0; index < tags.size(); ++index)
            popUp->setItemData(index, tags[index].toLongLong(), Binding::TagRole);
    }

    const QString command = widget.property("command").toString();
    // Each call connects anew, so configuring a button twice would send its command twice for a
    // click.
    if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && !command.isEmpty())
        QObject::connect(button, &QAbstractButton::clicked, [=] { ResponderChain::send(command, button, button); });
}

void bind(QWidget& widget, const std::shared_ptr<Observable>& owner)
{
    constexpr QByteArrayView prefix("bind");
    for (const QByteArray& property : widget.dynamicPropertyNames()) {
        const QString path = widget.property(property).toString();
        if (!property.startsWith(prefix) || property.size() == prefix.size() || path.isEmpty())
            continue;
        // The size check above leaves at least one letter here. `bindEnabled` with "!isBusy" binds
        // "enabled" to the path "isBusy", negated.
        QString name = QString::fromLatin1(property.sliced(prefix.size()));
        name[0] = name[0].toLower();
        if (path.startsWith(u'!'))
            Binding::bind(widget, name, owner, path.sliced(1), Binding::Transform::Negate);
        else
            Binding::bind(widget, name, owner, path);
    }
}

std::nullptr_t failToLoad(Error* error, const QString& path, const QString& reason)
{
    reportError(
        error, { PlatformErrorDomain, UnreadableData, formatString("The form %@ cannot be loaded.", path), reason });
    return nullptr;
}

} // namespace

std::unique_ptr<QWidget> load(
    const QString& path, const Bundle* bundle, const std::shared_ptr<Observable>& owner, Error* error)
{
    std::optional<QByteArray> content = Files::read(path, error);
    if (!content)
        return nullptr;
    QBuffer buffer(&*content);
    Builder builder;
    builder.setWorkingDirectory(Files::parent(path));
    std::unique_ptr<QWidget> form(builder.load(&buffer));
    // Checked before the form itself, because the loader may have put a base class in place and
    // succeeded. The form is then destroyed on return.
    if (!builder.unknownClass.isEmpty())
        return failToLoad(error, path, formatString("There is no class %@.", builder.unknownClass));
    if (!form)
        return failToLoad(error, path, builder.errorString());

    const QString table = Files::removingExtension(Files::lastComponent(path));
    // A step can run code that deletes widgets, as waking may; the `QPointer` of such a widget is
    // null, and it is passed over.
    const auto forEachWidget = [&](const std::function<void(QWidget&)>& step) {
        for (const QPointer<QWidget>& widget : std::as_const(builder.widgets)) {
            if (widget)
                step(*widget);
        }
    };
    forEachWidget([](QWidget& widget) {
        // A bundle's texts are not markup.
        if (auto* label = qobject_cast<QLabel*>(&widget))
            label->setTextFormat(Qt::PlainText);
        configure(widget);
    });
    // Before the bindings, so that text which comes from the owner is not translated.
    if (bundle) {
        const Translator translate = [&](const QString& text) { return bundle->localizedString(text, table); };
        forEachWidget([&](QWidget& widget) { localize(widget, translate); });
    }
    // After `configure`, since a binding shows its value at once, and can find a pop-up's item by
    // object or tag only when the items have them.
    if (owner)
        forEachWidget([&](QWidget& widget) { bind(widget, owner); });
    forEachWidget([&](QWidget& widget) {
        if (auto* aware = dynamic_cast<FormAware*>(&widget))
            aware->awakeFromForm(*form, owner);
    });
    return form;
}

std::unique_ptr<QWidget> load(
    const Bundle& bundle, const QString& name, const std::shared_ptr<Observable>& owner, Error* error)
{
    const QString path = bundle.pathForResource(name, "nib");
    if (path.isEmpty())
        return failToLoad(error, name, formatString("It is not in %@.", bundle.path()));
    return load(path, &bundle, owner, error);
}

void wire(QWidget& view, const std::shared_ptr<Observable>& owner)
{
    // Unlike the builder's list, this one has the inner parts of composite widgets too. It is
    // taken before any step, so widgets that a step adds are not wired.
    QList<QPointer<QWidget>> widgets { &view };
    for (QWidget* widget : view.findChildren<QWidget*>())
        widgets.append(widget);
    const auto forEachWidget = [&](const std::function<void(QWidget&)>& step) {
        for (const QPointer<QWidget>& widget : std::as_const(widgets)) {
            if (widget)
                step(*widget);
        }
    };
    forEachWidget(configure);
    if (owner)
        forEachWidget([&](QWidget& widget) { bind(widget, owner); });
    forEachWidget([&](QWidget& widget) {
        if (auto* aware = dynamic_cast<FormAware*>(&widget))
            aware->awakeFromForm(view, owner);
    });
}

// An `outlet` property anywhere in the form wins over an object name. Only descendants are
// searched, not the form itself.
QWidget* findOutlet(const QWidget& form, const QString& name)
{
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (widget->property("outlet").toString() == name)
            return widget;
    }
    return form.findChild<QWidget*>(name);
}

bool registerClass(const QString& name, WidgetFactory factory)
{
    // The check and the insertion share one lock, so of two threads with the same name only one
    // gets true.
    const std::lock_guard lock(classes().mutex);
    if (classes().factories.contains(name))
        return false;
    classes().factories.insert(name, factory);
    return true;
}

QWidget* makeWidget(const QString& className, QWidget* parent)
{
    const WidgetFactory factory = factoryFor(className);
    return factory ? factory(parent) : nullptr;
}

} // namespace kestrune::Form
