#pragma once

#include <QtGlobal>

namespace kub::skpr::sysex {

// Ids of the System parameters (work memory, area 0) through which the program identifies the
// instrument, selects and queries its memory areas and frames its bulk sessions. The instrument
// and the program must agree on them; each equals the id of the catalog name in its comment.
namespace SystemParameter {
enum Id : quint16 {
    ModelName = 0,             // SYSTEM_MODEL_NAME
    IromCurrentRevision = 4,   // SYSTEM_VERSION_IROM_CURRENT_REVISION
    MemAdrs = 48,              // SYSTEM_MEM_ADRS
    MemWordData = 51,          // SYSTEM_MEM_WORD_DATA
    StretchTuningMode = 76,    // SYSTEM_STRETCH_TUNING_MODE
    PsCategory = 167,          // SYSTEM_PS_CATEGORY
    PsMemory = 168,            // SYSTEM_PS_MEMORY
    PsNumber = 169,            // SYSTEM_PS_NUMBER
    PsBlock = 170,             // SYSTEM_PS_BLOCK
    PsIndex = 171,             // SYSTEM_PS_INDEX
    PsId = 172,                // SYSTEM_PS_ID
    ParameterBitPlacement = 173, // SYSTEM_PARAMETER_BIT_PLACEMENT
    CurrentPsExistence = 175,  // SYSTEM_CURRENT_PS_EXISTENCE
    CurrentPsSize = 176,       // SYSTEM_CURRENT_PS_SIZE
    CurrentPsName = 177,       // SYSTEM_CURRENT_PS_NAME
    AreaSize = 179,            // SYSTEM_AREA_SIZE
    AvailableSize = 180,       // SYSTEM_AVAILABLE_SIZE
    FreeSize = 181,            // SYSTEM_FREE_SIZE
    MaxPsNumber = 182,         // SYSTEM_MAX_PS_NUMBER
    BulkSessionEnable = 183,   // SYSTEM_BULK_SESSION_ENABLE
    ClearIpsTestBuffer = 193,  // SYSTEM_CLEAR_IPS_TEST_BUFFER
    IpsTestBuffer = 194,       // SYSTEM_IPS_TEST_BUFFER
    UimMode = 195,             // SYSTEM_UIM_MODE
    UimModeGet = 196,          // SYSTEM_UIM_MODE_GET
    UimSelectedModeState = 197, // SYSTEM_UIM_SELECTED_MODE_STATE
    UimEvent = 198,            // SYSTEM_UIM_EVENT
    UimEventParam1 = 199,      // SYSTEM_UIM_EVENT_PARAM1
    UimEventParam2 = 200,      // SYSTEM_UIM_EVENT_PARAM2
    UimCurrentZone = 201,      // SYSTEM_UIM_CURRENT_ZONE
    UimRenewArpeggio = 202,    // SYSTEM_UIM_RENEW_ARPEGGIO
};
} // namespace SystemParameter

} // namespace kub::skpr::sysex
