/*
 * Turns the colour texts of the old calendar files into label colours. ColourFromText first looks
 * up the trimmed, lower-cased text in a name table built once. The value found resolves to a fixed
 * colour, the no-colour label or a system colour. Any other text must be a decimal or "$"
 * hexadecimal number, which is sorted by its special values and top byte. System colours come from
 * the caller's lookup when one is given, otherwise from StandardSystemColour.
 */
#include "calendar/LegacyColor.h"

#include <QHash>
#include <limits>

namespace mw {

namespace {

// One colour name and its encoded value. kNone at -100 lies below the lowest system code, Sys(30)
// = -31, so fixed, system and none values never overlap.
struct Named {
    const char* name;
    int value;  // RGB for fixed colours; -1 - index for system colours; -100 none/default
};

// Encodes a system colour index as a negative value: index 0 gives -1 and index 13 gives -14.
// Resolve reverses this with -1 - value.
constexpr int Sys(int index) {
    return -1 - index;
}
constexpr int kNone = -100;

const Named kNames[] = {
    {"clBlack", MakeRgb(0, 0, 0)},
    {"clMaroon", MakeRgb(128, 0, 0)},
    {"clGreen", MakeRgb(0, 128, 0)},
    {"clOlive", MakeRgb(128, 128, 0)},
    {"clNavy", MakeRgb(0, 0, 128)},
    {"clPurple", MakeRgb(128, 0, 128)},
    {"clTeal", MakeRgb(0, 128, 128)},
    {"clGray", MakeRgb(128, 128, 128)},
    {"clSilver", MakeRgb(192, 192, 192)},
    {"clRed", MakeRgb(255, 0, 0)},
    {"clLime", MakeRgb(0, 255, 0)},
    {"clYellow", MakeRgb(255, 255, 0)},
    {"clBlue", MakeRgb(0, 0, 255)},
    {"clFuchsia", MakeRgb(255, 0, 255)},
    {"clAqua", MakeRgb(0, 255, 255)},
    {"clWhite", MakeRgb(255, 255, 255)},
    {"clMoneyGreen", MakeRgb(192, 220, 192)},
    {"clSkyBlue", MakeRgb(166, 202, 240)},
    {"clCream", MakeRgb(255, 251, 240)},
    {"clMedGray", MakeRgb(160, 160, 164)},
    {"clScrollBar", Sys(0)},
    {"clBackground", Sys(1)},
    {"clActiveCaption", Sys(2)},
    {"clInactiveCaption", Sys(3)},
    {"clMenu", Sys(4)},
    {"clWindow", Sys(5)},
    {"clWindowFrame", Sys(6)},
    {"clMenuText", Sys(7)},
    {"clWindowText", Sys(8)},
    {"clCaptionText", Sys(9)},
    {"clActiveBorder", Sys(10)},
    {"clInactiveBorder", Sys(11)},
    {"clAppWorkSpace", Sys(12)},
    {"clHighlight", Sys(13)},
    {"clHighlightText", Sys(14)},
    {"clBtnFace", Sys(15)},
    {"clBtnShadow", Sys(16)},
    {"clGrayText", Sys(17)},
    {"clBtnText", Sys(18)},
    {"clInactiveCaptionText", Sys(19)},
    {"clBtnHighlight", Sys(20)},
    {"cl3DDkShadow", Sys(21)},
    {"cl3DLight", Sys(22)},
    {"clInfoText", Sys(23)},
    {"clInfoBk", Sys(24)},
    {"clHotLight", Sys(26)},
    {"clGradientActiveCaption", Sys(27)},
    {"clGradientInactiveCaption", Sys(28)},
    {"clMenuHighlight", Sys(29)},
    {"clMenuBar", Sys(30)},
    {"clNone", kNone},
    {"clDefault", kNone},
};

// Keys are stored lower-cased, so lookups ignore letter case. The table is built on the first call
// and then reused. clNone and clDefault share the same value.
const QHash<QString, int>& NameTable() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (const Named& n : kNames) {
            t.insert(QString::fromLatin1(n.name).toLower(), n.value);
        }
        return t;
    }();
    return table;
}

// Example: 0x00804020 gives red 32, green 64 and blue 128. The top byte is not read here.
LabelRgb FromStored(quint32 value) {
    // The stored number: red in the lowest byte.
    return MakeRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// kNone is negative too, so it must be tested before the system-colour branch, or it would be
// taken for index 99.
LabelRgb Resolve(int value, const SystemColourLookup& system) {
    if (value == kNone) {
        return kNoColourLabel;
    }
    if (value < 0) {
        const int index = -1 - value;
        return system ? system(index) : StandardSystemColour(index);
    }
    return LabelRgb(value);
}

}  // namespace

LabelRgb StandardSystemColour(int index) {
    static const LabelRgb standard[31] = {
        MakeRgb(200, 200, 200),  // scroll bar
        MakeRgb(0, 0, 0),        // desktop
        MakeRgb(153, 180, 209),  // active caption
        MakeRgb(191, 205, 219),  // inactive caption
        MakeRgb(240, 240, 240),  // menu
        MakeRgb(255, 255, 255),  // window
        MakeRgb(100, 100, 100),  // window frame
        MakeRgb(0, 0, 0),        // menu text
        MakeRgb(0, 0, 0),        // window text
        MakeRgb(0, 0, 0),        // caption text
        MakeRgb(180, 180, 180),  // active border
        MakeRgb(244, 247, 252),  // inactive border
        MakeRgb(171, 171, 171),  // application workspace
        MakeRgb(0, 120, 215),    // highlight
        MakeRgb(255, 255, 255),  // highlight text
        MakeRgb(240, 240, 240),  // button face
        MakeRgb(160, 160, 160),  // button shadow
        MakeRgb(109, 109, 109),  // grey text
        MakeRgb(0, 0, 0),        // button text
        MakeRgb(0, 0, 0),        // inactive caption text
        MakeRgb(255, 255, 255),  // button highlight
        MakeRgb(105, 105, 105),  // 3D dark shadow
        MakeRgb(227, 227, 227),  // 3D light
        MakeRgb(0, 0, 0),        // info text
        MakeRgb(255, 255, 225),  // info background
        MakeRgb(0, 0, 0),        // (unused)
        MakeRgb(0, 102, 204),    // hot light
        MakeRgb(185, 209, 234),  // gradient active caption
        MakeRgb(215, 228, 242),  // gradient inactive caption
        MakeRgb(0, 120, 215),    // menu highlight
        MakeRgb(240, 240, 240),  // menu bar
    };
    // Indices outside 0 to 30 give black. This also covers system colours read from a number whose
    // low byte is above 30.
    return index >= 0 && index < 31 ? standard[index] : MakeRgb(0, 0, 0);
}

bool ColourFromText(const QString& text, const SystemColourLookup& system, LabelRgb& rgb) {
    const QString t = text.trimmed();
    // Blanks around the text are dropped for names and numbers alike.
    const auto named = NameTable().constFind(t.toLower());
    if (named != NameTable().constEnd()) {
        rgb = Resolve(named.value(), system);
        return true;
    }
    bool ok = false;
    qint64 number = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        number = t.mid(1).toLongLong(&ok, 16);
    } else {
        number = t.toLongLong(&ok, 10);
    }
    // The range accepts signed 32-bit negatives as well as unsigned values up to 0xFFFFFFFF. The
    // cast below wraps a negative to its two's-complement bits, so "-16777201" becomes 0xFF00000F,
    // system colour 15, the same as "$FF00000F".
    if (!ok || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<quint32>::max()) {
        return false;
    }
    const quint32 value = quint32(number);
    // The two special values are tested before the top-byte check. Any other value whose top byte
    // is 0xFF is a system colour taken from its low byte, and the two middle bytes are ignored.
    if (value == 0x1FFFFFFFu || value == 0x20000000u) {
        rgb = kNoColourLabel;
    } else if ((value & 0xFF000000u) == 0xFF000000u) {
        const int index = int(value & 0xFF);
        rgb = system ? system(index) : StandardSystemColour(index);
    } else {
        rgb = FromStored(value);
    }
    return true;
}

}  // namespace mw
