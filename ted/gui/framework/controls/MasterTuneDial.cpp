#include <ted/gui/framework/controls/MasterTuneDial.h>

#include <ted/gui/framework/widgets/SimpleFaderLineEdit.h>

#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>

#include <algorithm>
#include <cmath>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Spec::Id;
constexpr quint32 kSpecSettingTune = SPEC_SETTING_TUNE;
constexpr int kTenthsOf440Hz = 4400;

} // namespace

MasterTuneDial::MasterTuneDial(QWidget *parent)
    : EditorPartsDial2(parent),
      baseValue_(skpr::sysex::PsGetParameterAttrib(PS::Spec, kSpecSettingTune).displayOffset - kTenthsOf440Hz)
{
}

void MasterTuneDial::setLineEditText(const QString &)
{
    inputBox()->setText(valueText(value()));
}

QString MasterTuneDial::valueText(int value) const
{
    const qint64 d = qint64(value) - baseValue_;
    return QStringLiteral("%1.%2").arg(d / 10).arg(d % 10);
}

void MasterTuneDial::onLineEditEditingFinished()
{
    bool ok = false;
    const double hertz = inputBox()->text().toDouble(&ok);
    if (ok && std::isfinite(hertz)) {
        // Limited to the dial's range before rounding, so a huge number cannot overflow.
        const double tenths = std::clamp(hertz * 10, double(minimum()) - baseValue_, double(maximum()) - baseValue_);
        setValueWithin(std::llround(tenths) + baseValue_);
    }
    hideLineEdit();
}

} // namespace kub::ted::gui

#include "moc_MasterTuneDial.cpp"
