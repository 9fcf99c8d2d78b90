#pragma once

#include "kparamdescr.h"

// The ZKV-460 series' parameter table `params`: its rows by index. The
// slave address list lies outside the table (from listAddress on).
namespace zkv460 {

enum Row {
    SlaveModbusAddress, SlaveBaudRateIndex, SlaveParityIndex, SlaveStopBitIndex, SlaveInterframeInterval,
    SlaveLineTerminator, SlaveBreakTimeout,
    MasterBaudRateIndex, MasterParityIndex, MasterStopBitIndex, MasterInterframeInterval,
    MasterLineTerminator, MasterBreakTimeout,
    PollingTime, SlavesQuantity,
    RowCount
};

// The configuration span: addresses 1 to 73.
constexpr unsigned firstAddress = 1;
constexpr int spanSize = 73;

// The slave address list: one byte per slave from here, at most maxSlaves.
constexpr unsigned listAddress = 111;
constexpr int maxSlaves = 60;

// Device ids of the series (the ZKV model table).
constexpr int idZkv460 = 34;
constexpr int idZkv460Rs485 = 35;
constexpr int idZkv460Both = 36;
constexpr int idZkv460TBus = 37;

} // namespace zkv460
