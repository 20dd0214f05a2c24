#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace mw {

// The character encodings of a CSV file.
enum class CsvEncoding { Utf8, Utf8Bom, Windows1252 };

// A CSV file's bytes as text: UTF-8 when they are valid UTF-8 (a byte order
// mark is dropped), Windows-1252 otherwise.
QString DecodeCsv(const QByteArray& bytes, CsvEncoding* encoding = nullptr);

// The first line of a text (up to CR, LF or the end) and the position after
// its line break.
QString FirstLine(const QString& text, qsizetype* next = nullptr);

// Reads CSV records (RFC 4180) from a text: values are split at the separator;
// a value that begins with the quote character runs to its closing quote, a
// doubled quote inside standing for one, and a separator or a line break
// inside it is data; an empty value keeps its column. A record ends at CR LF,
// a lone CR or LF, or the end of the text.
class CsvRecords {
  public:
    CsvRecords(const QString& text, qsizetype start, QChar separator, QChar quote);

    enum class Step {
        Record,  // `values` holds the next record
        End,     // no record left
        Broken,  // a quoted value is not closed before the end of the text
    };
    Step next(QStringList& values);

  private:
    const QString& m_text;
    qsizetype m_pos;
    QChar m_separator;
    QChar m_quote;
};

}  // namespace mw
