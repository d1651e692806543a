#pragma once

// The three descriptions of the QN-4T (model number 451): the development revisions, firmware
// 1.00, and firmware 1.10 and later.

#include <sk/source/data/KeyboardInfo.h>

namespace kub::skpr::data {

// Revisions 1 to 35516. Also the base whose answers the firmware releases change.
class Vk451Info : public KeyboardInfo
{
    Q_OBJECT

public:
    static Vk451Info *instance();

    QString dataNumberText(int categoryId, int memoryType, int number) const override;
    int drumAreaOffset() const override;
    int melodyToToneArea(int number) const override;
    int toneAreaToMelody(int number) const override;
    QString emptyToneTemplatePath(int number) const override;
    QString buttonStyleSheet(const QString &selector) const override;
    int reservedA() const override;
    int reservedB() const override;
    int reservedC() const override;
    bool writesDrumKeyToMemory() const override;
    bool needsApoModeSwitch() const override;
    bool keepsZoneArpeggioSavedFlag() const override;
    bool writesCurrentZoneToMemory() const override;
    bool hasHighKeyFollow() const override;
    bool hasAudioVolume() const override;
    bool hasPortamento() const override;
    bool hasFineEqFrequencies() const override;
    bool hasDamperNoiseVolume() const override;
    bool hasPedalToggleMode() const override;
    bool hasAdditionalAssignTargets() const override;
    bool hasMidiRxFilter() const override;
    bool sendsEditFlags() const override;
    bool needsMidiRxFlagClear() const override;
    QPair<uint, uint> revisionRange() const override;
    QString modelName() const override;
    QString modelNumber() const override;
    QList<int> lcdStepSizes() const override;
    int maxPhraseDataSize() const override;
    QString windowIconPath() const override;
    QString keyboardImagePath() const override;
    QString keyboardBigImagePath() const override;

protected:
    // Appends the seven area records, all with owner id 3.
    explicit Vk451Info(QObject *parent);
    template <typename T> friend T *processWideObject();
};

// Firmware 1.00, revisions 35517 to 35519: writes drum keys and the current zone straight into
// instrument memory and lacks the features added before and after it.
class Vk451v0100Info : public Vk451Info
{
    Q_OBJECT

public:
    static Vk451v0100Info *instance();

    bool writesDrumKeyToMemory() const override;
    uint drumKeyMemoryAddress() const override;
    bool writesCurrentZoneToMemory() const override;
    uint currentZoneMemoryAddress() const override;
    bool hasHighKeyFollow() const override;
    bool hasAudioVolume() const override;
    bool hasPortamento() const override;
    bool hasFineEqFrequencies() const override;
    bool hasDamperNoiseVolume() const override;
    bool hasPedalToggleMode() const override;
    bool hasAdditionalAssignTargets() const override;
    bool hasMidiRxFilter() const override;
    QPair<uint, uint> revisionRange() const override;

private:
    using Vk451Info::Vk451Info;
    template <typename T> friend T *processWideObject();
};

// Firmware 1.10, revisions 35520 and above: owner id 4 and templates of its own.
class Vk451v0110Info : public Vk451Info
{
    Q_OBJECT

public:
    static Vk451v0110Info *instance();

    bool needsApoModeSwitch() const override;
    bool keepsZoneArpeggioSavedFlag() const override;
    bool sendsEditFlags() const override;
    bool needsMidiRxFlagClear() const override;
    QPair<uint, uint> revisionRange() const override;
    QString emptyTemplateFolder() const override;

private:
    explicit Vk451v0110Info(QObject *parent);
    template <typename T> friend T *processWideObject();
};

} // namespace kub::skpr::data
