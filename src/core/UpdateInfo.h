#pragma once

#include <QString>

namespace mw {

// The result of reading the update information.
struct TUpdateInfo {
    QString ThisVersion;     // installed version, "3.303" for 3.3.0.3
    QString NetVersion;      // offered version as the information gives it ("3.3.0.4")
    QString NetVersionSize;  // download size text ("2345 KB"); "0" when none
    QString Sha256;          // SHA-256 of the download (hexadecimal), empty when none
};

// The file version of this program (a build setting, 3.3.0.3 by default):
// major, minor, release and build. False when the setting does not read.
bool GetFileVersion(int& Major1, int& Major2, int& Minor1, int& Minor2);
// The same from a version text "a.b.c.d" (tests).
bool GetFileVersion(const QString& text, int& Major1, int& Major2, int& Minor1, int& Minor2);

// "3.303" for 3.3.0.3: the major number, ".", then the other three numbers
// one after the other.
QString ThisVersionText(int Major1, int Major2, int Minor1, int Minor2);

// Reads the update information (lines ended by LF, a CR before the LF
// dropped, text after the last LF ignored). With more than two lines, the
// first line containing "[data shareware]" is the section; the next line
// carries the version from its ninth character, the one after it the size
// from its sixth; a later line "SHA256=" the download's checksum.
// `ok` is false when the section or the two lines after it are missing.
TUpdateInfo GetUpdateInfo(const QString& UpdateString, const QString& ThisVersion, bool& ok);

// The evaluation of arrived update information.
struct UpdateVerdict {
    bool ok = false;     // false: the values show "Fehlgeschlagen."
    bool newer = false;  // the offered version is newer: "Download" is offered
    TUpdateInfo info;
    QString offeredDisplay;   // "3.304"
    int installedNumber = 0;  // 3303
    int offeredNumber = 0;    // 3304
};
UpdateVerdict EvaluateUpdate(const QString& UpdateString, const QString& ThisVersion);

// The progress bar's maximum from the size text: the text without its last
// three characters (a unit) as an integer; 0 when it does not read.
int DownloadMaximum(const QString& sizeText);

// A download of this many bytes or fewer counts as failed.
inline constexpr qint64 kMinimumDownload = 2200;

}  // namespace mw
