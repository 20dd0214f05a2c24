// Feeds one file to a reader of `mwk export`. MERKWERK_FUZZ_FILE names the file
// kind ("remdata.mwk"); with MERKWERK_FUZZ_LIST set the target prints every
// kind it knows and ends, so the runner needs no list of its own. Any input
// must end in a result or a LoadError / CodecError, never in a crash.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "MwkCommand.h"
#include "storage/MessageError.h"

namespace {

const mw::FileExport* g_exporter = nullptr;
std::unique_ptr<QTemporaryDir> g_folder;
QString g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::getenv("MERKWERK_FUZZ_LIST")) {
        for (const mw::FileExport& exporter : mw::Exporters()) {
            std::printf("%s\n", qPrintable(exporter.fileName));
        }
        std::exit(0);
    }
    const QString wanted = QString::fromLocal8Bit(std::getenv("MERKWERK_FUZZ_FILE"));
    for (const mw::FileExport& exporter : mw::Exporters()) {
        if (exporter.fileName == wanted) {
            g_exporter = &exporter;
        }
    }
    if (!g_exporter) {
        std::fprintf(stderr, "MERKWERK_FUZZ_FILE names no file kind of mwk export\n");
        std::exit(2);
    }
    g_folder = std::make_unique<QTemporaryDir>();
    g_path = QDir(g_folder->path()).filePath(wanted);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(g_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        (void)g_exporter->read(g_path);
    } catch (const mw::MessageError&) {
        // a load error with its message: fine
    }
    return 0;
}
