// Feeds one legacy calendar file to the one-time import: the first byte
// chooses the kind ("Y" a year file, "B" the birthday file, anything else a
// day planner file), the rest is the file. Any input must end in events or
// in the file being named as failed, never in a crash.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "calendar/EventStore.h"
#include "calendar/LegacyImport.h"
#include "storage/MessageError.h"

namespace {

std::unique_ptr<QTemporaryDir> g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const QString folder = g_folder->path() + QLatin1Char('/');
    const QString name = data[0] == 'Y'   ? QStringLiteral("2008data.mwk")
                         : data[0] == 'B' ? QStringLiteral("daysdata.mwk")
                                          : QStringLiteral("20080229.mwk");
    {
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }
    mw::EventStore store;
    try {
        mw::LegacyImport import(folder, store, QDate(2027, 3, 14));
        (void)import.run();
    } catch (const mw::MessageError&) {
        // The import names a failed file itself; a LoadError here is fine too.
    }
    QFile::remove(folder + name);
    return 0;
}
