/*
 * Parses version numbers and the arrived update information. GetUpdateInfo splits the text into
 * lines and takes the offered version, size and checksum from the shareware section.
 * EvaluateUpdate then turns the installed and offered version texts into four-digit numbers read
 * at fixed character positions and compares them. DownloadMaximum turns the size text into a
 * progress bar maximum.
 */
#include "core/UpdateInfo.h"

#include <QStringList>

#ifndef MERKWERK_FILE_VERSION
#define MERKWERK_FILE_VERSION "3.3.0.3"
#endif

namespace mw {

namespace {

// The characters at the 1-based positions as one integer; false when one is
// missing or not a digit.
bool DigitsAt(const QString& text, std::initializer_list<int> positions, int& number) {
    QString digits;
    for (int p : positions) {
        // QChar::isDigit also accepts non-ASCII decimal digits; the extra test against '9' keeps
        // only '0' to '9'. Example: "3.303" at positions 1, 3, 4 and 5 gives "3303", which becomes
        // 3303.
        if (p > text.size() || !text.at(p - 1).isDigit() || text.at(p - 1).unicode() > '9') {
            return false;
        }
        digits += text.at(p - 1);
    }
    bool ok = false;
    number = digits.toInt(&ok);
    return ok;
}

}  // namespace

bool GetFileVersion(const QString& text, int& Major1, int& Major2, int& Minor1, int& Minor2) {
    const QStringList parts = text.split(QLatin1Char('.'));
    // Needs exactly four dot-separated parts, each in 0 to 65535. "3.3.0" or "1.2.3.70000" return
    // false and leave the outputs untouched.
    if (parts.size() != 4) {
        return false;
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 0xFFFF) {
            return false;
        }
    }
    Major1 = values[0];
    Major2 = values[1];
    Minor1 = values[2];
    Minor2 = values[3];
    return true;
}

bool GetFileVersion(int& Major1, int& Major2, int& Minor1, int& Minor2) {
    return GetFileVersion(QStringLiteral(MERKWERK_FILE_VERSION), Major1, Major2, Minor1, Minor2);
}

QString ThisVersionText(int Major1, int Major2, int Minor1, int Minor2) {
    return QString::number(Major1) + QLatin1Char('.') + QString::number(Major2) +
           QString::number(Minor1) + QString::number(Minor2);
}

TUpdateInfo GetUpdateInfo(const QString& UpdateString, const QString& ThisVersion, bool& ok) {
    // These are the values returned on every failure: the offered version equals the installed
    // one, the size is "0" and there is no checksum.
    TUpdateInfo info{ThisVersion, ThisVersion, QStringLiteral("0"), {}};
    ok = false;
    QStringList lines = UpdateString.split(QLatin1Char('\n'));
    // split yields at least one element, so removeLast never meets an empty list. "a\nb" keeps
    // only "a".
    lines.removeLast();  // text after the last LF (or all of it without one)
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    if (lines.size() <= 2) {
        return info;
    }
    int section = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1String("[data shareware]"))) {
            section = i;
            break;
        }
    }
    if (section < 0 || section + 2 >= lines.size()) {
        return info;
    }
    // mid drops the first eight (and below, five) characters whatever they are. A shorter line
    // gives an empty string and still counts as read.
    info.NetVersion = lines.at(section + 1).mid(8);
    info.NetVersionSize = lines.at(section + 2).mid(5);
    for (int i = section + 3; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // The key is matched case-insensitively and the value is lowercased. With no SHA256 line
        // before the next section, ok is still true and Sha256 stays empty.
        if (line.startsWith(QLatin1String("SHA256="), Qt::CaseInsensitive)) {
            info.Sha256 = line.mid(7).trimmed().toLower();
            break;
        }
        if (line.startsWith(QLatin1Char('['))) {
            break;  // the next section
        }
    }
    ok = true;
    return info;
}

UpdateVerdict EvaluateUpdate(const QString& UpdateString, const QString& ThisVersion) {
    UpdateVerdict v;
    bool read = false;
    v.info = GetUpdateInfo(UpdateString, ThisVersion, read);
    if (!read) {
        return v;
    }
    const QString& net = v.info.NetVersion;
    if (net.size() < 7 || !DigitsAt(ThisVersion, {1, 3, 4, 5}, v.installedNumber) ||
        !DigitsAt(net, {1, 3, 5, 7}, v.offeredNumber)) {
        return v;
    }
    v.offeredDisplay = QString(net.at(0)) + QLatin1Char('.') + net.at(2) + net.at(4) + net.at(6);
    v.newer = v.installedNumber < v.offeredNumber;
    v.ok = true;
    return v;
}

int DownloadMaximum(const QString& sizeText) {
    bool ok = false;
    // Example: "2345 KB" loses " KB" and reads 2345. A text of three characters or fewer becomes
    // empty and yields 0, as does zero or a negative number.
    const int n = sizeText.chopped(qMin<qsizetype>(3, sizeText.size())).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

}  // namespace mw
