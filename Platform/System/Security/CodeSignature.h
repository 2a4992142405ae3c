#pragma once

#include <QString>

namespace kestrune {

/// What checking a bundle's signature found. Safe on any thread.
///
/// A signed bundle has a folder "Contents/Signature" with three files: "Manifest" lists the SHA-256 hash of every
/// other file as `sha256sum` prints it, "Manifest.sig" is its Ed25519 signature, and "Signer.pem" is the public key.
/// See Docs/Signing.md.
struct CodeSignature {
    enum class Status { Unsigned, Valid, Invalid };

    Status status = Status::Unsigned;
    /// The 32 bytes of the public key of a valid signature.
    QByteArray signer;

    static CodeSignature ofBundle(const QString& path);
    /// The 32 bytes of the Ed25519 public key in a PEM file; empty when it holds none.
    static QByteArray readPublicKey(const QString& path);
};

} // namespace kestrune
