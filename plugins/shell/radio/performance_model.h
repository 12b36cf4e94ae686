#pragma once

// How a model's Performance page (CRadioPerformancePage) differs from the
// kit's, beside the objects its radio record says it has. A plain part of
// the radio record (RadioModel::performance); the defaults are the kit's.
struct RadioPerformanceModel
{
    // The RTS length's lowest value follows the radio's AP mode: 256 as an
    // access point, 1 in the WDS modes (its label says which). Otherwise
    // 256 in every mode.
    bool rtsFloorByApMode = false;
    // The page shows, reads and writes the super mode (where the record
    // has it); a model whose super mode the page leaves alone keeps its
    // row hidden.
    bool superModeRow = true;
    // The antenna row shows on a model of two radios (the antenna is one
    // device-wide setting, shown on both sub-pages).
    bool antennaRow = true;
    // The data-rate group (control, rates, Reset) shows, and is written,
    // only after the device answered its read of the data-rate control;
    // otherwise it shows from the start.
    bool rateGroupAfterRead = false;
};
