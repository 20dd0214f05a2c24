#pragma once

// Fixture texts of a benchmark: random letters from a given set, the same for
// every run of the same seed.

#include <QRandomGenerator>
#include <QString>

namespace mw::bench {

class RandomText {
  public:
    RandomText(quint32 seed, QString letters) : m_random(seed), m_letters(std::move(letters)) {}

    // `length` letters of the set.
    QString text(int length) {
        QString s;
        for (int i = 0; i < length; ++i) {
            s.append(m_letters.at(m_random.bounded(int(m_letters.size()))));
        }
        return s;
    }
    // A capital A to Z, then `length` - 1 letters of the set.
    QString word(int length) {
        QString s(QChar(u'A' + m_random.bounded(26)));
        return s + text(length - 1);
    }
    // A number from 0 to `bound` - 1 of the same sequence.
    int bounded(int bound) { return int(m_random.bounded(bound)); }

  private:
    QRandomGenerator m_random;
    QString m_letters;
};

}  // namespace mw::bench
