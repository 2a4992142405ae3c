/*
 * Accepts a bundle when its signature is valid and the signer's key equals one in the trusted
 * folders.
 */
#include "Platform/System/Security/ExecutionPolicy.h"

#include "Platform/System/Locations.h"
#include "Platform/System/Security/CodeSignature.h"

#include <QDir>

namespace kestrune::ExecutionPolicy {

bool accepts(const QString& bundlePath)
{
    const CodeSignature signature = CodeSignature::ofBundle(bundlePath);
    if (signature.status != CodeSignature::Status::Valid)
        return false;

    for (const Folder library : { Folder::UserLibrary, Folder::LocalLibrary, Folder::SystemLibrary }) {
        const QDir keys(Locations::path(library, "Security/Trusted Keys"));
        for (const QString& name : keys.entryList({ "*.pem" }, QDir::Files)) {
            // A file that holds no key reads as empty, which never equals the 32 bytes of a valid
            // signer.
            if (CodeSignature::readPublicKey(keys.filePath(name)) == signature.signer)
                return true;
        }
    }
    return false;
}

} // namespace kestrune::ExecutionPolicy
