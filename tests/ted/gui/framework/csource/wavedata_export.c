//==============================================================================
// WaveData Parameter Set Preset Data.
// This file is auto-generated. Don't edit!
//==============================================================================

#include "psdir.h"
#include "ps_wavedata.h"

#ifndef WIN32
const WaveData WaveDataPresetData[PS_WAVEDATA_PRESET_NUM] __attribute__ ((section (".const_rw"))) = {
#else
const WaveData WaveDataPresetData[PS_WAVEDATA_PRESET_NUM] = {
#endif
// WaveData 0  --------------------------------------------------
{ //WaveData
    //generated placeholder: the catalog's elements, not the instrument's own member names
    0, // WAVEDATA_INFO_ADDRESS
    200, // WAVEDATA_INFO_SIZE
}, //end of WaveData

// WaveData 1  --------------------------------------------------
{ //WaveData
    //generated placeholder: the catalog's elements, not the instrument's own member names
    264, // WAVEDATA_INFO_ADDRESS
    100, // WAVEDATA_INFO_SIZE
}, //end of WaveData

// WaveData 2  --------------------------------------------------
{ //WaveData
    //generated placeholder: the catalog's elements, not the instrument's own member names
    512, // WAVEDATA_INFO_ADDRESS
    7, // WAVEDATA_INFO_SIZE
}, //end of WaveData

};
