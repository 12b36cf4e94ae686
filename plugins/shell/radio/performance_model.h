#pragma once

#include "common/snmp_var_list.h"

#include <QString>

class QComboBox;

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

    // A one-radio model whose Performance objects lie elsewhere than the
    // kit's columns, and the rows such a model adds.
    // Where the model keeps a Performance object (by the kit's object name,
    // "dot11WifiMode", "dot11IgmpSnooping"): its OID under the root with its
    // instance; a null OID: the model lacks it (its row hidden, never read
    // or written). Objects not named keep the kit's columns. Ended by {}.
    struct Column
    {
        const char *object = nullptr;
        const char *relativeOid = nullptr;
    };
    const Column *columns = nullptr;
    // A row the kit shows only where the model gives its object (its OID
    // under the root with its instance, and its value labels).
    struct Row
    {
        const char *relativeOid = nullptr;
        NvOptionList *options = nullptr;
    };
    // The radio's band, read with the table (0 2.4 GHz, 1 5 GHz). With it
    // the mode object's labels follow the band: the kit's mode row is the
    // 2.4 GHz one, otherBandMode (the same object) the 5 GHz one; the page
    // shows and writes the band's row only.
    Row band;
    Row otherBandMode;
    Row shortGi;
    // The ACK time-out: its lowest value at 5 GHz, its floor at 2.4 GHz
    // (a lower value read is raised to it), its highest. The check takes
    // ackLow..ackHigh on both bands.
    Row ackTimeout;
    int ackLow = 25;
    int ack24Floor = 48;
    int ackHigh = 200;
    // The connection limit (the device's load balance) opens the user
    // limit and the network utilization.
    Row connectionLimit;
    Row userLimit;
    int userLimitHigh = 64;
    Row linkIntegrity;
    Row utilization;
    // The beacon interval's and DTIM's ranges the edits keep to.
    int beaconLow = 20;
    int beaconHigh = 1000;
    int dtimHigh = 255;
    // The number edits take the nearer bound of their range when the user
    // leaves them; a DTIM edit without a range of its own keeps what was
    // typed, for the apply's check to refuse with its text.
    bool dtimClampedWhenLeft = true;
    // IGMP snooping works only where the radio serves stations itself
    // (Access Point, WDS with AP): elsewhere it is shown off, disabled and
    // sent off.
    bool igmpOnlyServingStations = false;
    // An 802.11n mode (its label names "11n") picks its rate itself: the
    // rate shows this text, disabled, and goes as the device's best rate.
    // Null: the rates stay offered in every mode.
    const char *nModeRate = nullptr;
    // The rate choices from the device's list and the rate as the device
    // takes it from a choice, where the model's rate texts differ from the
    // kit's ("54Mb" and "Auto"). Null: the kit's.
    bool (*fillRates)(const QString &list, QComboBox *combo, const QString &current) = nullptr;
    QString (*rateForDevice)(const QString &choice) = nullptr;
};
