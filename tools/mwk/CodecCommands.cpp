/*
 * Runs the "encode", "decode" and "dump" subcommands. Encode reads all of standard input and
 * prints it encoded with a key. Decode reads the first line of standard input and decodes it,
 * either with the key or with the legacy decoder chosen by the version. Dump lists every field of
 * a record file, optionally decoding raw lines with a given key. Options are removed from the
 * argument list by TakeOption before the remaining arguments are checked.
 */
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "MwkCommand.h"
#include "Print.h"
#include "storage/CodecError.h"
#include "storage/FieldCodec.h"
#include "storage/RecordFile.h"

namespace mw {

namespace {

// Takes "--name VALUE" out of args; returns false when absent.
bool TakeOption(QStringList& args, const QString& name, QString& value) {
    // Only the first occurrence is taken. A name given as the last argument, with no value after
    // it, counts as absent and stays in args.
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size()) {
        return false;
    }
    value = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

QByteArray ReadAllStdin() {
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    return in.readAll();
}

// Escaping keeps each field on one output line. Backslashes are doubled so that a literal "\n" in
// the text stays distinct from an escaped newline.
QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                out += QLatin1String("\\\\");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\t':
                out += QLatin1String("\\t");
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

int RunEncode(const QStringList& arguments) {
    QStringList args = arguments;
    // FieldKey is the default key; a --key option replaces it.
    QString key = FieldKey();
    TakeOption(args, QStringLiteral("--key"), key);
    const QString text = QString::fromUtf8(ReadAllStdin());
    Print(stdout, EncodeWithKey(text, key) + QLatin1Char('\n'));
    return 0;
}

int RunDecode(const QStringList& arguments) {
    QStringList args = arguments;
    QString key = FieldKey();
    QString version = VersionHeader();
    TakeOption(args, QStringLiteral("--key"), key);
    TakeOption(args, QStringLiteral("--version"), version);
    QByteArray input = ReadAllStdin();
    // Only the first line of input is decoded, and a trailing CR is dropped so that CR LF input
    // works too.
    const qsizetype newline = input.indexOf('\n');
    if (newline >= 0) {
        input.truncate(newline);
        if (input.endsWith('\r')) {
            input.chop(1);
        }
    }
    // The encoded line is read as Latin-1, one character per byte.
    const QString line = QString::fromLatin1(input);
    try {
        QString text;
        if (IsLegacyVersion(version)) {
            text = DecodeLegacy(line);
        } else if (!DecodeWithKey(line, key, text)) {
            // A failed DecodeWithKey returns 1 without a message, while a thrown CodecError prints
            // its message and returns 2.
            return 1;
        }
        Print(stdout, text);
        return 0;
    } catch (const CodecError& e) {
        Print(stderr, e.message() + QLatin1Char('\n'));
        return 2;
    }
}

int RunDump(const QStringList& arguments) {
    QStringList args = arguments;
    QString key;
    // Without --key, each field is shown as the reader returns it. With --key, the raw line is
    // decoded with that key unless the file's version is a legacy one.
    const bool withKey = TakeOption(args, QStringLiteral("--key"), key);
    if (args.size() != 1) {
        Print(stderr, QStringLiteral("Aufruf: mwk dump DATEI [--key KEY]\n"));
        return 2;
    }
    try {
        RecordReader reader(args.first(), ReaderKind::Detecting);
        QString out = QStringLiteral("Version: %1\n").arg(reader.version());
        int number = 1;
        while (!reader.atEnd()) {
            QString text;
            try {
                if (withKey && !IsLegacyVersion(reader.version())) {
                    if (!DecodeWithKey(reader.rawLine(), key, text)) {
                        text = QStringLiteral("(nicht lesbar)");
                    }
                } else {
                    text = Escape(reader.field());
                }
                if (withKey) {
                    text = Escape(text);
                }
            } catch (const CodecError& e) {
                text = QStringLiteral("(Fehler: %1)").arg(e.message());
            }
            // Fields are numbered from 1 in file order, after the version line.
            out += QStringLiteral("%1: %2\n").arg(number++).arg(text);
        }
        Print(stdout, out);
        return 0;
    } catch (const LoadError& e) {
        Print(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
}

}  // namespace mw
