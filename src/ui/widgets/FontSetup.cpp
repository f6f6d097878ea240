// The program's fonts: maps the font names the windows ask for ("宋体", "Tahoma", "MS Sans Serif") to
// installed fonts that have the Chinese characters.
#include "ui/widgets/FontSetup.h"

#include <QFont>
#include <QFontDatabase>
#include <utility>

namespace almanest {

namespace {

// Candidates in order of preference; the CJK ones come from fonts-noto-cjk, the Latin one from DejaVu.
const QStringList kChineseFonts = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UMing CN")};
const QString kLatinFont = QStringLiteral("DejaVu Sans");

QStringList CandidatesFor(const QString& family)
{
    if (family == QStringLiteral("宋体") ||
        family.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0)
        return kChineseFonts;
    if (family.compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) == 0 ||
        family.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringList{kLatinFont} + kChineseFonts;
    return {};
}

} // namespace

QStringList FontSubstitutesFor(const QString& family)
{
    QStringList installed;
    for (const QString& candidate : CandidatesFor(family)) {
        if (QFontDatabase::hasFamily(candidate))
            installed << candidate;
    }
    return installed;
}

QString DefaultChineseFamily()
{
    const QStringList substitutes = FontSubstitutesFor(QStringLiteral("宋体"));
    if (!substitutes.isEmpty())
        return substitutes.first();
    return QFontDatabase::families(QFontDatabase::SimplifiedChinese).value(0);
}

void SetUpProgramFonts()
{
    for (const QString& family : {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Tahoma"),
                                  QStringLiteral("MS Sans Serif")}) {
        const QStringList substitutes = FontSubstitutesFor(family);
        if (!substitutes.isEmpty())
            QFont::insertSubstitutions(family, substitutes);
    }
}

} // namespace almanest
