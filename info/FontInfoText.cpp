// SPDX-License-Identifier: MIT
#include "FontInfoText.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "shell/PlainText.h"

namespace FontInfoText {

namespace {

// A short line: what the styles list and the waterfall draw of a sample text.
constexpr qsizetype kSampleLineLength = 100;

QString unknown()
{
    return QCoreApplication::translate("FontInfoText", "Unknown");
}

// A negative number stands for a count that is not known; 0 is a real count and is shown as such.
QString count(int n)
{
    return n < 0 ? unknown() : QLocale().toString(n);
}

QString number(double v)
{
    return QLocale().toString(v, 'g', 6);
}

// A name with its address: the name, the address, or both.
QString withAddress(const QString &name, const QString &address)
{
    // When both are empty this returns an empty string, which addName takes as "no row".
    if (address.isEmpty())
        return name;
    if (name.isEmpty())
        return address;
    return QCoreApplication::translate("FontInfoText", "%1 (%2)", "a name and its web address")
        .arg(name, address);
}

// Falls back to the code itself wherever Qt does not know a part of it or cannot name it in the
// user's language, so an entry is never lost. In an English locale "pt-BR" becomes "Portuguese
// (Brazil)".
QString languageName(const QString &code)
{
    const QString languagePart = code.section(QLatin1Char('-'), 0, 0);
    // Takes everything after the first hyphen. "zh-Hant-TW" thus gives "Hant-TW", which is no
    // territory code, and the whole code is shown unchanged.
    const QString territoryPart = code.section(QLatin1Char('-'), 1);
    const QLocale::Language language = QLocale::codeToLanguage(languagePart);
    const QLocale::Territory territory =
        territoryPart.isEmpty() ? QLocale::AnyTerritory : QLocale::codeToTerritory(territoryPart);
    if (language == QLocale::AnyLanguage || language == QLocale::C
        || (!territoryPart.isEmpty() && territory == QLocale::AnyTerritory))
        return code;
    const QLocale::Language own = QLocale().language();
    // languageToString and territoryToString give English names whatever the locale, so they are
    // used only where English suits the user.
    if (own == QLocale::English || own == QLocale::C) {
        if (territory == QLocale::AnyTerritory)
            return QLocale::languageToString(language);
        return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(language),
                                             QLocale::territoryToString(territory));
    }
    // Qt knows language names in other languages only in the language itself.
    if (language != own)
        return code;
    // The language's own name without its regional form ("Deutsch", not "Schweizer Hochdeutsch"),
    // then the territory.
    const QString name = QLocale(language).nativeLanguageName();
    if (territory == QLocale::AnyTerritory)
        return name;
    // QLocale picks another territory when it has no data for the pair asked for. The check below
    // keeps that other territory's name from being shown.
    const QLocale regional(language, territory);
    if (regional.territory() != territory)
        return code;
    return QStringLiteral("%1 (%2)").arg(name, regional.nativeTerritoryName());
}

// field is the untranslated text, marked for translation by the caller and looked up here. An
// address that webAddress refuses still shows in the text, but the row gets no link.
void addName(std::vector<Row> &rows, const char *field, const QString &value,
             const QString &address = QString())
{
    const QString text = withAddress(value, address);
    if (!text.isEmpty())
        rows.push_back({QCoreApplication::translate("FontInfoText", field), text, webAddress(address)});
}

} // namespace

// Rows come in the order of the calls below, and an empty value leaves its row out. Glyphs and
// Characters are the exception in practice: they show "Unknown" rather than nothing.
std::vector<Row> detailRows(const FaceStyle &style, const FaceDetails &d)
{
    std::vector<Row> rows;
    auto add = [&rows](const char *field, const QString &value) {
        if (!value.isEmpty())
            rows.push_back({QCoreApplication::translate("FontInfoText", field), value, QUrl()});
    };
    add(QT_TRANSLATE_NOOP("FontInfoText", "Style"), style.style);
    add(QT_TRANSLATE_NOOP("FontInfoText", "File"), QFile::decodeName(style.ref.file));
    // A file with a single face gets no such row; the second face of four reads "2 of 4".
    if (d.facesInFile > 1) {
        add(QT_TRANSLATE_NOOP("FontInfoText", "Face in File"),
            QCoreApplication::translate("FontInfoText", "%1 of %2", "face of a collection")
                .arg(QLocale().toString(d.faceInFile), QLocale().toString(d.facesInFile)));
    }
    add(QT_TRANSLATE_NOOP("FontInfoText", "Format"), formatText(d));
    addName(rows, QT_TRANSLATE_NOOP("FontInfoText", "Version"), d.name(NameId::Version));
    addName(rows, QT_TRANSLATE_NOOP("FontInfoText", "Designer"), d.name(NameId::Designer),
            d.name(NameId::DesignerUrl));
    addName(rows, QT_TRANSLATE_NOOP("FontInfoText", "Manufacturer"), d.name(NameId::Manufacturer));
    addName(rows, QT_TRANSLATE_NOOP("FontInfoText", "Copyright"), d.name(NameId::Copyright));
    addName(rows, QT_TRANSLATE_NOOP("FontInfoText", "Licence"), d.name(NameId::Licence));
    const QString licenceAddress = d.name(NameId::LicenceUrl);
    // With no name given, the address itself becomes the text of the row.
    addName(rows, QT_TRANSLATE_NOOP("FontInfoText", "Licence Address"), QString(), licenceAddress);
    addName(rows, QT_TRANSLATE_NOOP("FontInfoText", "Vendor"), d.vendorId, d.name(NameId::VendorUrl));
    // No value leaves the row out, whereas a value of 0 is an answer and reads "Installable".
    if (d.embedding)
        add(QT_TRANSLATE_NOOP("FontInfoText", "Embedding"), embeddingText(*d.embedding));
    // For a face that could not be opened the stored numbers say nothing about the font, so they
    // are not shown.
    add(QT_TRANSLATE_NOOP("FontInfoText", "Glyphs"), d.opened ? count(d.glyphs) : unknown());
    add(QT_TRANSLATE_NOOP("FontInfoText", "Characters"), d.opened ? count(d.characters) : unknown());
    add(QT_TRANSLATE_NOOP("FontInfoText", "Languages"), languagesText(style.languages));
    add(QT_TRANSLATE_NOOP("FontInfoText", "Axes"), axesText(d.axes));
    return rows;
}

// Every row ends with a line break, the last one too, and no rows give an empty string. The link
// is not written separately, as the value already holds the address.
QString copyText(const std::vector<Row> &rows)
{
    QString text;
    for (const Row &r : rows)
        text += r.field + QStringLiteral(": ") + r.value + QLatin1Char('\n');
    return text;
}

// Unknown returns at once, so "variable" is not added to it. The switch has no default: a format
// added to FaceFormat needs a case here, or its name stays empty.
QString formatText(const FaceDetails &d)
{
    QString name;
    switch (d.format) {
    case FaceFormat::Unknown:
        return unknown();
    case FaceFormat::TrueType:
        name = QStringLiteral("TrueType");
        break;
    case FaceFormat::OpenTypeCff:
        name = QStringLiteral("OpenType (CFF)");
        break;
    case FaceFormat::OpenTypeCff2:
        name = QStringLiteral("OpenType (CFF2)");
        break;
    case FaceFormat::Type1:
        name = QStringLiteral("Type 1");
        break;
    case FaceFormat::Pcf:
        name = QCoreApplication::translate("FontInfoText", "Bitmap (PCF)");
        break;
    case FaceFormat::Bdf:
        name = QCoreApplication::translate("FontInfoText", "Bitmap (BDF)");
        break;
    case FaceFormat::Woff:
        name = QStringLiteral("WOFF");
        break;
    case FaceFormat::Woff2:
        name = QStringLiteral("WOFF2");
        break;
    // An empty formatName on a face that is not variable gives an empty text, and detailRows then
    // leaves the row out.
    case FaceFormat::Other:
        name = d.formatName;
        break;
    }
    if (d.variable)
        return QCoreApplication::translate("FontInfoText", "%1, variable", "font format").arg(name);
    return name;
}

// The result is one usage word followed by any limits: 0x0104 gives "Preview & Print, No
// subsetting", and 0x000C gives "Editable".
QString embeddingText(int fsType)
{
    // The usage bits exclude each other; where a font sets several, the least restrictive holds.
    QStringList parts;
    if (fsType & 0x0008)
        parts << QCoreApplication::translate("FontInfoText", "Editable");
    else if (fsType & 0x0004)
        parts << QCoreApplication::translate("FontInfoText", "Preview & Print");
    else if (fsType & 0x0002)
        parts << QCoreApplication::translate("FontInfoText", "Restricted");
    else
        parts << QCoreApplication::translate("FontInfoText", "Installable");
    // These two bits are tested apart from the usage and from each other, so 0x0300 gives
    // "Installable, No subsetting, Bitmap only".
    if (fsType & 0x0100)
        parts << QCoreApplication::translate("FontInfoText", "No subsetting");
    if (fsType & 0x0200)
        parts << QCoreApplication::translate("FontInfoText", "Bitmap only");
    return parts.join(QStringLiteral(", "));
}

QString languagesText(const QStringList &codes)
{
    QStringList names;
    names.reserve(codes.size());
    for (const QString &code : codes)
        names << languageName(code);
    // Sorting has to come before std::unique, which drops only equal neighbours. It is the names
    // that are sorted, not the codes, in the order the user's locale expects.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names.join(QStringLiteral(", "));
}

// The three numbers are minimum, default and maximum, as in "wght Weight 100–400–900"; a font
// without axes gives an empty string and so no row.
QString axesText(const std::vector<FaceAxis> &axes)
{
    QStringList parts;
    for (const FaceAxis &a : axes) {
        const QString range =
            number(a.minimum) + QChar(0x2013) + number(a.defaultValue) + QChar(0x2013) + number(a.maximum);
        // arg() with several strings fills them in one pass, so a percent sign in an axis name
        // from the font is left alone.
        parts << (a.name.isEmpty() ? QStringLiteral("%1 %2").arg(a.tag, range)
                                   : QStringLiteral("%1 %2 %3").arg(a.tag, a.name, range));
    }
    return parts.join(QStringLiteral("; "));
}

// Decides which texts from a font become links: a well-formed http or https address with a host.
// Anything else, such as a file address or a bare host name without a scheme, gives an empty QUrl.
// Strict parsing refuses malformed text instead of repairing it.
QUrl webAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

QString defaultSampleLine()
{
    return QCoreApplication::translate("FontInfoText",
                                       "The quick brown fox jumps over the lazy dog 0123456789");
}

// The first line that is not blank, without the spaces around it: "\n  Hello \nWorld" gives
// "Hello". Trimming also removes the CR that splitting at LF leaves behind.
QString sampleLine(const QString &sampleText)
{
    for (QStringView line : QStringView(sampleText).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Length counts UTF-16 units. If unit 100 is the first half of a surrogate pair, the line
        // ends after 99.
        qsizetype length = std::min(line.size(), kSampleLineLength);
        if (length < line.size() && line.at(length - 1).isHighSurrogate())
            --length; // a character is not cut in two
        return line.left(length).toString();
    }
    return defaultSampleLine();
}

QString screenLine(const QString &value)
{
    QString line = value;
    for (QChar &c : line) {
        // The line and paragraph separators have categories of their own, so the control test
        // misses them and they are named here. Replacement is one for one: CR LF becomes two
        // spaces.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return isolated(line);
}

// Returns an index into styles, or -1 when there are none. The label's own face wins if neither
// bold nor italic is asked for and it is in the list; otherwise the nearest style is taken.
int preferredStyle(const std::vector<FaceStyle> &styles, const std::optional<FaceRef> &labelFace, bool bold,
                   bool italic)
{
    if (styles.empty())
        return -1;
    if (labelFace && !bold && !italic) {
        for (std::size_t i = 0; i < styles.size(); ++i) {
            if (styles[i].ref == *labelFace)
                return int(i);
        }
    }
    const int slant = italic ? 100 : 0;
    const int weight = bold ? 200 : 80;
    // Tuples compare from the left, so slant decides first, then weight, then width. Asked for
    // bold, an upright style of weight 80 has the key (0, 120, 0) and beats an italic one of
    // weight 200 with (100, 0, 0).
    const auto key = [&](const FaceStyle &s) {
        return std::make_tuple(std::abs(s.slant - slant), std::abs(s.weight - weight),
                               std::abs(s.width - 100));
    };
    // Among equally near styles min_element returns the first, so the order of the list settles
    // ties. The list is not empty here, so the result can be turned into an index.
    const auto best =
        std::min_element(styles.begin(), styles.end(),
                         [&](const FaceStyle &a, const FaceStyle &b) { return key(a) < key(b); });
    return int(best - styles.begin());
}

} // namespace FontInfoText
