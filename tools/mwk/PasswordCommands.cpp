/*
 * Provides the password commands. One exports the password file with a master password read from
 * standard input, and one prints random passwords. The master password is wiped on both the
 * success and the exception path. Each generated password is wiped once it has been printed.
 */
#include <QFile>
#include <QJsonValue>

#include "MwkCommand.h"
#include "Print.h"
#include "passwords/PasswordFile.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/SecretText.h"
#include "storage/MessageError.h"

namespace mw {

namespace {

// One line of standard input, without its line end. The master password is
// never taken from the command line, where every user's process list shows it.
QString ReadSecretLine() {
    QFile in;
    // If standard input cannot be opened, an empty string is returned.
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        return QString();
    }
    QByteArray line = in.readLine();
    // Only the first line is read. Every trailing "\n" and "\r" is removed, so "\r\n" endings are
    // handled too.
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    QString text = QString::fromUtf8(line);
    // The raw bytes are wiped here. The returned copy is the caller's to wipe.
    WipeBytes(line);
    return text;
}

bool TakeOption(QStringList& args, const QString& name, QString& value) {
    const qsizetype at = args.indexOf(name);
    // When the option is the last argument, it is left in args, and RunGenerate then rejects it as
    // a usage error.
    if (at < 0 || at + 1 >= args.size()) {
        return false;
    }
    value = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

}  // namespace

QJsonValue ExportPasswoerterFromStdin(const QString& path) {
    // Called before the master password is read into memory.
    MakeProcessNonDumpable();
    QString master = ReadSecretLine();
    try {
        const QJsonValue value = ExportPasswoerter(path, master);
        WipeText(master);
        return value;
    } catch (...) {
        WipeText(master);
        throw;
    }
}

int RunGenerate(const QStringList& arguments) {
    QStringList args = arguments;
    QString chars = PasswordGenerator::defaultChars();
    int length = PasswordGenerator::kDefaultLength;
    int count = 1;
    QString value;
    bool ok = true;
    if (TakeOption(args, QStringLiteral("--chars"), value)) {
        chars = value;
    }
    if (TakeOption(args, QStringLiteral("--length"), value)) {
        // A non-numeric value or one outside kMinLength..kMaxLength gives status 2.
        length = value.toInt(&ok);
        if (!ok || length < PasswordGenerator::kMinLength ||
            length > PasswordGenerator::kMaxLength) {
            Print(stderr, "Die Passwortlänge muss zwischen 5 und 256 liegen.\n");
            return 2;
        }
    }
    if (TakeOption(args, QStringLiteral("--count"), value)) {
        // There is no upper bound on the count.
        count = value.toInt(&ok);
        if (!ok || count < 1) {
            Print(stderr, "Die Anzahl muss mindestens 1 sein.\n");
            return 2;
        }
    }
    // Anything left over, such as an unknown option or a flag without a value, is a usage error.
    if (!args.isEmpty()) {
        Print(stderr, "Aufruf: mwk generate [--length N] [--chars ZEICHEN] [--count M]\n");
        return 2;
    }
    // Checked after parsing, so the default set is tested as well as a --chars value.
    if (!PasswordGenerator::charsUsable(chars)) {
        Print(stderr, "Bitte legen Sie verwendbare Zeichen fest!\n");
        return 2;
    }
    try {
        // One random source serves every password. If generation throws midway, the passwords
        // already printed stay on stdout and the status is 1.
        OsRandomSource random;
        for (int i = 0; i < count; ++i) {
            QString password = PasswordGenerator::generate(chars, length, random);
            Print(stdout, password + QLatin1Char('\n'));
            WipeText(password);
        }
    } catch (const MessageError& e) {
        Print(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

}  // namespace mw
