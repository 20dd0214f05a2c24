/*
 * Decodes CSV bytes to text and splits the text into records. DecodeCsv tries UTF-8 first and
 * falls back to Windows-1252. FirstLine cuts off the header and gives the position where the data
 * starts. CsvRecords walks the text from there, returning one record per call to next and keeping
 * its position between calls.
 */
#include "addressbook/CsvReader.h"

#include <QStringDecoder>

#include "storage/Ansi.h"

namespace mw {

QString DecodeCsv(const QByteArray& bytes, CsvEncoding* encoding) {
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    // Pure ASCII decodes without error and so counts as UTF-8.
    if (!utf8.hasError()) {
        if (encoding) {
            *encoding = bom ? CsvEncoding::Utf8Bom : CsvEncoding::Utf8;
        }
        return text;
    }
    if (encoding) {
        *encoding = CsvEncoding::Windows1252;
    }
    // The fallback decodes all the bytes, including a leading byte order mark.
    return FromAnsi(bytes);
}

QString FirstLine(const QString& text, qsizetype* next) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
        ++i;
    }
    const QString line = text.left(i);
    // CR LF, a lone CR and a lone LF each count as one line break; "a\n\nb" gives "a", with the
    // next position at the second LF.
    if (i < n && text[i] == QLatin1Char('\r')) {
        ++i;
    }
    if (i < n && text[i] == QLatin1Char('\n')) {
        ++i;
    }
    if (next) {
        *next = i;
    }
    return line;
}

CsvRecords::CsvRecords(const QString& text, qsizetype start, QChar separator, QChar quote)
    : m_text(text), m_pos(start), m_separator(separator), m_quote(quote) {}

CsvRecords::Step CsvRecords::next(QStringList& values) {
    values.clear();
    const qsizetype n = m_text.size();
    // When the text ends in a line break, the call after the last record returns End here, without
    // an empty last record.
    if (m_pos >= n) {
        return Step::End;
    }
    const QChar* data = m_text.constData();
    QString value;
    while (true) {
        // One value, starting at m_pos.
        value.clear();
        if (m_pos < n && data[m_pos] == m_quote) {
            ++m_pos;
            bool closed = false;
            while (m_pos < n) {
                const QChar c = data[m_pos++];
                if (c == m_quote) {
                    // A doubled quote inside quotes stands for one quote character; line breaks
                    // inside quotes stay in the value.
                    if (m_pos < n && data[m_pos] == m_quote) {
                        value += m_quote;
                        ++m_pos;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value += c;
            }
            if (!closed) {
                // An unclosed quote uses up the rest of the text, so the next call returns End.
                m_pos = n;
                return Step::Broken;
            }
        }
        // Unquoted text, or what follows a closing quote, up to the separator
        // or the line end.
        const qsizetype from = m_pos;
        while (m_pos < n && data[m_pos] != m_separator && data[m_pos] != QLatin1Char('\r') &&
               data[m_pos] != QLatin1Char('\n')) {
            ++m_pos;
        }
        // Text after a closing quote is appended, so `"ab"c` gives "abc"; a quote is special only
        // at the start of a value.
        value += QStringView(data + from, m_pos - from);
        values.append(value);
        // A trailing separator, as in "a,", sends the loop round once more and adds an empty last
        // value.
        if (m_pos < n && data[m_pos] == m_separator) {
            ++m_pos;
            continue;
        }
        // Line end or end of the text.
        if (m_pos < n && data[m_pos] == QLatin1Char('\r')) {
            ++m_pos;
        }
        if (m_pos < n && data[m_pos] == QLatin1Char('\n')) {
            ++m_pos;
        }
        return Step::Record;
    }
}

}  // namespace mw
