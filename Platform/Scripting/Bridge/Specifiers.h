#pragma once

#include "Platform/Scripting/Descriptor.h"

namespace kestrune {

/// One link in a specifier's chain of containers.
struct SpecifierStep {
    FourCharCode want;
    FourCharCode form;
    Descriptor key;

    bool operator==(const SpecifierStep&) const = default;
};

/// A specifier taken apart.
struct SpecifierPath {
    /// Empty when the application is understood.
    QString application;
    /// From the outermost container inwards; none for the application itself.
    QList<SpecifierStep> steps;

    /// The application may be an application descriptor, its name as text, or a specifier of it by name.
    static SpecifierPath of(const Descriptor& specifier);
    Descriptor toDescriptor() const;
};

/// The value with the named application as the outermost container of each specifier in it, lists included.
Descriptor qualifiedWithApplication(const Descriptor& value, const QString& application);

} // namespace kestrune
