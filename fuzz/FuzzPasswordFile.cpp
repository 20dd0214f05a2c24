// Feeds one password file to the master check and the entry reader under the
// fuzzer's fixed master password (the seeds are written with it), so mutated
// files reach the entries behind the check. Any input must end in entries, a
// refused password or a LoadError / CodecError, never in a crash.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzKey.h"
#include "passwords/PasswordFile.h"
#include "storage/MessageError.h"
#include "storage/RecordFile.h"

namespace {

std::unique_ptr<QTemporaryDir> g_folder;
QString g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = std::make_unique<QTemporaryDir>();
    g_path = QDir(g_folder->path()).filePath(mw::kPasswordFileName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(g_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(bytes);
    }
    const QString key = mw::fuzz::FuzzMasterKey();
    try {
        (void)mw::CheckMasterPassword(g_path, key);
    } catch (const mw::MessageError&) {
    }
    // The entries whatever the check said: the reader must bear any file.
    try {
        mw::RecordReader reader(bytes, mw::ReaderKind::Requiring, g_path);
        int entries = 0;
        mw::ReadPasswoerter(reader, key, [&](mw::AccessEntry&& e) {
            ++entries;
            e.wipe();
        });
    } catch (const mw::MessageError&) {
    }
    try {
        (void)mw::ExportPasswoerter(g_path, key);
    } catch (const mw::MessageError&) {
    }
    return 0;
}
