#pragma once

#include "Platform/Objects/Error.h"

/// Turns any Value into bytes and back, for sockets, the clipboard and private files.
///
/// Beyond a property list an archive holds nil, null, URLs, exact dates and objects of the registered types, each as
/// its `archivedState`. Decoding makes no other type and stays within limits of depth and size.
namespace kestrune::Archive {

inline constexpr int maximumDepth = 256;
inline constexpr qsizetype maximumSize = qsizetype(1) << 30;

/// Fails for a value that holds an object that cannot be archived.
std::optional<QByteArray> encode(const Value& root, Error* error = nullptr);

/// Nothing, and an error, for data that is not an archive of registered types.
std::optional<Value> decode(const QByteArray& data, Error* error = nullptr);
/// The same, where only the named types of object are welcome.
std::optional<Value> decodeOnly(const QStringList& typeNames, const QByteArray& data, Error* error = nullptr);

/// Makes an object from its archived state, which is outside input. Nil refuses it.
using Decoder = Value (*)(const Value& state);

bool registerType(const char* name, Decoder decoder);

} // namespace kestrune::Archive

/// In the source file of a class that has `static Value fromArchivedState(const Value& state)`.
#define KT_REGISTER_ARCHIVED_TYPE(Class)                                                                               \
    [[maybe_unused]] static const bool isArchivedType##Class                                                           \
        = ::kestrune::Archive::registerType(#Class, &Class::fromArchivedState);
