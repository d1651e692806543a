#include <ted/gui/framework/controls/ToneNumComboBox.h>

#include <algorithm>
#include <optional>

namespace kub::ted::gui {

namespace {

// A tone group over the item indexes of the tone-number list (presets 0-369, user tones
// 370-719): its preset range, its user range, and where the user tones would stand if they were
// counted on right after the group's presets.
struct ToneGroup {
    int presetFirst;
    int presetLast;
    int userFirst;
    int userLast;

    int virtualUserFirst() const { return presetLast + 1; }
    int virtualUserLast() const { return virtualUserFirst() + userLast - userFirst; }
    int userToVirtual() const { return virtualUserFirst() - userFirst; }
};

// Groups 0-5 divide the melody tones, 6 holds the drum tones and 7 the layer tones.
constexpr ToneGroup toneGroupTable[] = {
    {0, 19, 370, 389},   {20, 79, 390, 439},  {80, 109, 440, 459},  {110, 179, 460, 479},
    {180, 219, 480, 499}, {220, 299, 500, 549}, {300, 319, 550, 569}, {320, 369, 570, 719},
};

struct ToneGroupHit {
    const ToneGroup *group;
    bool preset;

    int virtualPosition(int index) const { return preset ? index : index + group->userToVirtual(); }
};

// Indexes outside the table (720 and above) lie in no group.
std::optional<ToneGroupHit> findToneGroup(int index)
{
    for (const ToneGroup &group : toneGroupTable) {
        if (index >= group.presetFirst && index <= group.presetLast)
            return ToneGroupHit{&group, true};
        if (index >= group.userFirst && index <= group.userLast)
            return ToneGroupHit{&group, false};
    }
    return std::nullopt;
}

} // namespace

ToneNumComboBox::ToneNumComboBox(QWidget *parent) : PsLookupComboBox(parent) {}

int ToneNumComboBox::valueDistance(const QString &from, const QString &to) const
{
    const int i = findText(from, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    const int j = findText(to, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0 || j < 0)
        return 0;
    const auto gi = findToneGroup(i);
    const auto gj = findToneGroup(j);
    if (!gi || !gj || gi->group != gj->group)
        return 0;
    return gj->virtualPosition(j) - gi->virtualPosition(i);
}

QString ToneNumComboBox::steppedValue(const QString &value, int steps) const
{
    if (steps == 0)
        return value;
    const int i = findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        return value;
    const auto hit = findToneGroup(i);
    if (!hit)
        return value;
    const ToneGroup &group = *hit->group;
    int p = int(std::clamp<qint64>(qint64(hit->virtualPosition(i)) + steps, group.presetFirst, group.virtualUserLast()));
    if (p >= group.virtualUserFirst())
        p -= group.userToVirtual();
    return p < count() ? itemText(p) : itemText(count() - 1);
}

} // namespace kub::ted::gui

#include "moc_ToneNumComboBox.cpp"
