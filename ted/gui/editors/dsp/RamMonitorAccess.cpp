/*
 * Stateless helpers that carry the RAM monitors' parameter traffic and convert their table texts.
 * Writes go through the data container, reads ask the keyboard communicator for the Work value.
 * The number helpers turn failure into 0, so a caller that must tell it from a real 0 passes ok.
 */
#include <ted/gui/editors/dsp/RamMonitorAccess.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsDataContainer.h>

#include <QRegularExpression>

namespace kub::ted::gui::ramMonitor {

namespace PS = skpr::sysex::PS;

void send(data::PsDataContainer *container, uint psId, uint value)
{
    // Without a container the value is dropped silently.
    if (container)
        container->setValue(value, psId, {}, 0, true);
}

uint request(uint psId, bool *ok)
{
    bool answered = false;
    int value = 0;
    for (int attempt = 0; attempt < kReadAttempts && !answered; ++attempt)
        value = data::keyboardCommunicatorTed()->requestParameterValue(PS::System, int(psId), 0, 0, {}, PS::Work,
                                                                       &answered);
    if (ok)
        *ok = answered;
    return answered ? uint(value) : 0;
}

bool fits(uint psId, quint64 value)
{
    const int bits = skpr::sysex::PsGetParameterAttrib(PS::System, psId).bitWidth;
    // Shifting a quint64 by 64 or more is undefined, so the width is tested first. With 7 bits,
    // 127 fits and 128 does not, since 128 >> 7 is 1.
    return bits >= 64 || (value >> bits) == 0;
}

QString hexText(quint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

quint64 hexValue(const QString &text, bool *ok)
{
    static const QRegularExpression kHex(QStringLiteral("^(0[xX])?([0-9A-Fa-f]+)$"));
    const QRegularExpressionMatch match = kHex.match(text.trimmed());
    bool converted = false;
    // Digits too many for 64 bits leave converted false, so overflow ends like a malformed text.
    const quint64 value = match.hasMatch() ? match.captured(2).toULongLong(&converted, 16) : 0;
    if (ok)
        *ok = converted;
    return converted ? value : 0;
}

int decimalDigits(int n)
{
    return int(QString::number(n).size());
}

void showCaution(const QString &text)
{
    skpr::gui::MessageDialog::showCaution(text);
}

} // namespace kub::ted::gui::ramMonitor
