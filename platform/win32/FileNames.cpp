#include <platform/win32/FileNames.h>

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

bool isReservedDeviceName(const QString &lowerName)
{
    static const QSet<QString> names = [] {
        QSet<QString> set{QStringLiteral("con"), QStringLiteral("prn"), QStringLiteral("aux"), QStringLiteral("nul")};
        for (int n = 1; n <= 9; ++n) {
            set.insert(QStringLiteral("com%1").arg(n));
            set.insert(QStringLiteral("lpt%1").arg(n));
        }
        return set;
    }();
    return names.contains(lowerName);
}

// The bidirectional controls count too (all of Unicode's Bidi_Control characters): one in a name
// shows it reversed ("\u202eNTZ.exe" reads "exe.ZTN").
bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || u == 0x061C || u == 0x200E || u == 0x200F
           || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString ToSafeFileName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("_");
    if (isReservedDeviceName(name.toLower()))
        return name + QLatin1Char('_');
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    static const QString notAllowed = QStringLiteral("*?|\\/\":><");
    QString safe = name;
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    for (QChar &c : safe) {
        // Control characters too: a NUL cuts the path short, a line end breaks the lists of names.
        if (notAllowed.contains(c) || isControlCharacter(c))
            c = QLatin1Char('_');
    }
    return safe;
}

bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || isControlCharacter(c);
    });
}

int FileNameBytes(const QString &name)
{
    return int(QFile::encodeName(name).size());
}

QString FitFileBaseName(const QString &baseName, const QString &tail)
{
    const int room = kMaxSavedFileNameBytes - FileNameBytes(tail);
    QString fitted = baseName;
    while (!fitted.isEmpty() && FileNameBytes(fitted) > room) {
        // Whole characters: a surrogate pair goes as one.
        fitted.chop(fitted.size() > 1 && fitted.back().isLowSurrogate() ? 2 : 1);
    }
    return fitted;
}
