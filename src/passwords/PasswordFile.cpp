/*
 * Checks, reads, writes and exports the password file. CheckMasterPassword reads only the head of
 * the file and decodes the master check line with the candidate. ReadPasswoerter and
 * WritePasswoerter walk the records through a RecordReader or RecordWriter, and the reader picks
 * how many lines each entry has from the file's version tag. ExportPasswoerter checks the master
 * first, then reads every entry into JSON. The master password serves as the field key and is also
 * the stored content of the check line.
 */
#include "passwords/PasswordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "passwords/SecretText.h"
#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// Versions whose entries have four lines; a version found in neither list is read with six lines
// per entry.
const QStringList kFourLineVersions = {"[v1.0]", "[v1.1]", "[v1.2]", "[v2.0]",
                                       "[v2.1]", "[v2.2]", "[v2.3]"};
const QStringList kFiveLineVersions = {"[v2.4]", "[v3.0]", "[v3.1]", "[v3.2]"};

}  // namespace

QString WrongMasterText() {
    return QStringLiteral("Das eingegebene Masterpasswort ist nicht korrekt!");
}

// Example: "[v2.3]" gives 4, "[v3.1]" gives 5, and any tag in neither list, including an empty
// one, gives 6.
int LinesPerEntry(const QString& version) {
    if (kFourLineVersions.contains(version)) {
        return 4;
    }
    if (kFiveLineVersions.contains(version)) {
        return 5;
    }
    return 6;
}

bool CheckMasterPassword(const QString& path, const QString& candidate) {
    if (!QFileInfo::exists(path)) {
        return true;
    }
    // Only the first two lines are needed: the file is read up to them.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw LoadError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // The breaks are counted in each new chunk only: a file whose first line
    // runs for megabytes is read once, not once per chunk.
    QByteArray head;
    qsizetype breaks = 0;
    for (;;) {
        const QByteArray chunk = file.read(4096);
        head += chunk;
        for (char c : chunk) {
            breaks += (c == '\n' || c == '\r') ? 1 : 0;
        }
        // An empty chunk means end of file, so a short file stops the loop there and the reader
        // works on whatever lines arrived.
        if (chunk.isEmpty() || breaks >= 4) {  // CR LF twice, or more lone breaks
            break;
        }
    }
    // Example: a file of only a header line leaves the reader at its end, so an empty line is
    // decoded and compared with the candidate.
    RecordReader reader(head, ReaderKind::Requiring, path);
    const QString line = reader.atEnd() ? QString() : reader.rawLine();
    QString decoded;
    const bool ok = DecodeWithKey(line, candidate, decoded);
    // A decoding that succeeds but yields different text still refuses the candidate; only exact
    // equality logs in.
    const bool match = ok && decoded == candidate;
    // The decoded check text is wiped whether or not it matched, so a correct master does not
    // linger after the call.
    WipeText(decoded);
    return match;
}

void ReadPasswoerter(RecordReader& reader, const QString& master,
                     const std::function<void(AccessEntry&&)>& add) {
    // The check line is not compared here; ExportPasswoerter runs CheckMasterPassword before it
    // reads.
    reader.rawLine();  // the master check
    const qint64 count = reader.intField();
    if (count < 0) {
        throw LoadError(QStringLiteral("Ungültige Anzahl von Einträgen (Zeile 3)"));
    }
    const int lines = LinesPerEntry(reader.version());
    FieldDecoder decoder(master);
    auto next = [&] {
        QString text;
        if (!decoder.decode(reader.rawLine(), text)) {
            // A field that fails to decode becomes empty instead of aborting, so the remaining
            // fields and entries still load.
            text.clear();
        }
        return text;
    };
    for (qint64 i = 0; i < count; ++i) {
        AccessEntry entry;
        entry.title = next();
        entry.description = next();
        // The field order follows the file layout: the URL, when present, sits between description
        // and user name, and the group comes last. Entries from older layouts keep an empty url or
        // group.
        if (lines == 6) {
            entry.url = next();
        }
        entry.user = next();
        entry.password = next();
        if (lines >= 5) {
            entry.group = next();
        }
        // Each entry is moved to the callback as soon as it is complete, so this function keeps no
        // list of decoded entries.
        add(std::move(entry));
    }
}

void WritePasswoerter(RecordWriter& writer, const QString& master,
                      const std::vector<AccessEntry>& entries) {
    FieldEncoder encoder(master);
    auto put = [&](const QString& text) {
        QString line = encoder.encode(text);
        writer.rawLine(line);
    };
    writer.header();
    // The check line is the master encoded under itself; CheckMasterPassword decodes it with a
    // candidate and compares.
    put(master);
    writer.intField(qint64(entries.size()));
    for (const AccessEntry& e : entries) {
        put(e.title);
        put(e.description);
        put(e.url);
        put(e.user);
        put(e.password);
        put(e.group);
    }
}

QJsonValue ExportPasswoerter(const QString& path, const QString& master) {
    // A wrong master is refused before any entry is read, because ReadPasswoerter never compares
    // the check line itself.
    if (!CheckMasterPassword(path, master)) {
        throw LoadError(WrongMasterText());
    }
    RecordReader reader(path, ReaderKind::Requiring);
    QJsonArray entries;
    ReadPasswoerter(reader, master, [&](AccessEntry&& e) {
        entries.append(QJsonObject{{"title", e.title},
                                   {"description", e.description},
                                   {"url", e.url},
                                   {"user", e.user},
                                   {"password", e.password},
                                   {"group", e.group}});
        // The entry's own copies are wiped once they are in the JSON object; the JSON values keep
        // the texts for the caller.
        e.wipe();
    });
    return QJsonObject{{"version", reader.version()}, {"entries", entries}};
}

}  // namespace mw
