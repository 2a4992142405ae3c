#pragma once

#include <QByteArray>

#include <cstdint>

/// The entry point of a fuzzer, which each source of this folder but the shared ones defines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kestrune::fuzz {

/// A copy, since a reader may keep what it is given past the call.
inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace kestrune::fuzz
