#include "Platform/Scripting/Bridge/Specifiers.h"

namespace kestrune {

SpecifierPath SpecifierPath::of(const Descriptor& specifier)
{
    SpecifierPath path;
    Descriptor link = specifier;
    while (link.isSpecifier()) {
        const auto part
            = [&](FourCharCode keyword) { return link.descriptorForKeyword(keyword).value_or(Descriptor()); };
        const SpecifierStep step { part(Keyword::Want).codeValue(), part(Keyword::Form).codeValue(),
            part(Keyword::KeyData) };
        if (step.want == ClassCode::Application && step.key.isString()) {
            link = step.key;
        } else {
            path.steps.prepend(step);
            link = part(Keyword::From);
        }
    }
    path.application = link.stringValue().value_or(QString());
    return path;
}

Descriptor SpecifierPath::toDescriptor() const
{
    Descriptor specifier = application.isEmpty() ? Descriptor() : Descriptor::application(application);
    for (const SpecifierStep& step : steps)
        specifier = Descriptor::specifier(step.want, step.form, step.key, specifier);
    return specifier;
}

Descriptor qualifiedWithApplication(const Descriptor& value, const QString& application)
{
    if (value.isSpecifier())
        return SpecifierPath { application, SpecifierPath::of(value).steps }.toDescriptor();
    if (!value.isList())
        return value;
    Descriptor list = Descriptor::list();
    for (const Descriptor& item : value.toList())
        list.append(qualifiedWithApplication(item, application));
    return list;
}

} // namespace kestrune
