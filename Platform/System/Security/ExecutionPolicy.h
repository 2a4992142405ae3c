#pragma once

#include <QString>

/// Whose code the user trusts: the signers whose public keys lie, as ".pem" files, in "Security/Trusted Keys" of the
/// user's, the local or the system Library folder. Safe on any thread.
namespace kestrune::ExecutionPolicy {

/// Whether the bundle has a valid signature of a trusted signer.
bool accepts(const QString& bundlePath);

} // namespace kestrune::ExecutionPolicy
