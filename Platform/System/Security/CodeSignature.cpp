/*
 * Checks a bundle in two steps: its manifest must be signed with the key that lies beside it, and
 * the hashes in the manifest must equal those of the files found. As the key comes from the bundle
 * itself, `Valid` says that the content is what the signer signed, not that the signer is trusted.
 * `ExecutionPolicy` compares the returned key with the trusted ones.
 */
#include "Platform/System/Security/CodeSignature.h"

#include "Platform/System/Files.h"
#include "Platform/System/Security/FolderDigest.h"

#include <QFileInfo>

#include <sodium.h>

namespace kestrune {

namespace {

constexpr char signatureFolder[] = "Contents/Signature";
constexpr char manifestFile[] = "Contents/Signature/Manifest";
constexpr char signatureFile[] = "Contents/Signature/Manifest.sig";
constexpr char signerFile[] = "Contents/Signature/Signer.pem";

QByteArray contentOf(const QString& path)
{
    return Files::read(path).value_or(QByteArray());
}

bool isSignedBy(const QByteArray& message, const QByteArray& signature, const QByteArray& key)
{
    const auto bytes = [](const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); };
    // libsodium reads a fixed number of bytes from the signature and the key, so both sizes are
    // checked before the call. `sodium_init` gives 1 when it was called before, which is no
    // failure.
    return signature.size() == crypto_sign_BYTES && key.size() == crypto_sign_PUBLICKEYBYTES && sodium_init() >= 0
        && crypto_sign_verify_detached(bytes(signature), bytes(message), message.size(), bytes(key)) == 0;
}

/// Each line is a hash, two blanks and a path.
QMap<QByteArray, QByteArray> hashesInManifest(const QByteArray& manifest)
{
    constexpr qsizetype hashLength = 64;
    QMap<QByteArray, QByteArray> hashes;
    for (const QByteArray& line : manifest.split('\n')) {
        // The path starts at index 66, after the hash and two blanks. A leading "./" is dropped
        // below to match the relative paths of `FolderDigest`.
        const QByteArray path = line.mid(hashLength + 2);
        if (!line.isEmpty())
            hashes.insert(path.startsWith("./") ? path.mid(2) : path, line.left(hashLength));
    }
    return hashes;
}

bool describesBundle(const QByteArray& manifest, const QString& path)
{
    auto digest = FolderDigest::of(path);
    if (!digest || digest->hasSpecialFiles)
        return false;
    // Only these three may be absent from the manifest; another file in the signature folder
    // counts as unlisted.
    for (const char* file : { manifestFile, signatureFile, signerFile })
        digest->hashes.remove(file);
    // Equality of the whole maps refuses added, missing and changed files alike.
    return digest->hashes == hashesInManifest(manifest);
}

} // namespace

CodeSignature CodeSignature::ofBundle(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return { Status::Invalid, {} };
    // A signature folder that lacks one of its files makes the bundle invalid, not unsigned.
    if (!QFileInfo::exists(Files::join(path, signatureFolder)))
        return { Status::Unsigned, {} };

    const QByteArray manifest = contentOf(Files::join(path, manifestFile));
    const QByteArray signer = readPublicKey(Files::join(path, signerFile));
    if (isSignedBy(manifest, contentOf(Files::join(path, signatureFile)), signer) && describesBundle(manifest, path))
        return { Status::Valid, signer };
    return { Status::Invalid, {} };
}

QByteArray CodeSignature::readPublicKey(const QString& path)
{
    // An Ed25519 key has only one encoding (RFC 8410): these bytes, and then the key.
    static const QByteArray prefix = QByteArray::fromHex("302a300506032b6570032100");

    const QByteArray armour = "-----BEGIN PUBLIC KEY-----";
    const QByteArray text = contentOf(path);
    const qsizetype start = text.indexOf(armour);
    if (start < 0)
        return {};
    const QByteArray encoded = QByteArray::fromBase64(text.mid(start + armour.size()).split('-').first());
    // The exact size, 12 bytes of prefix and 32 of key, also refuses trailing bytes.
    const bool isKey = encoded.startsWith(prefix) && encoded.size() == prefix.size() + crypto_sign_PUBLICKEYBYTES;
    return isKey ? encoded.mid(prefix.size()) : QByteArray();
}

} // namespace kestrune
