#pragma once

#include "kparamdescr.h"

// The ZKV-3xx series' parameter table `params`: its rows by index. The row
// order is the table's; configuration files follow the widget tree instead.
namespace zkv3xx {

enum Row {
    U1Index, U2Index, U3Index, U4Index,
    In1NotInverted, In2NotInverted, In3NotInverted, In4NotInverted,
    Out1InitialState, Out2InitialState,
    Out1CcInitialState, Out2CcInitialState,
    Out1SafeState, Out2SafeState, SafeStateTimeout,
    CcControlMode, Out1CcTimeout, Out2CcTimeout, CoilsWhenCcOff,
    In1LowSensibility, In2LowSensibility, In3LowSensibility, In4LowSensibility,
    Cc1LowSensibility, Cc2LowSensibility,
    ModbusAddress, BaudRateIndex, ParityIndex, StopBitIndex, InterframeInterval,
    RowCount
};

// The configuration span: addresses 1 to 44.
constexpr unsigned firstAddress = 1;
constexpr int spanSize = 44;

// Device ids of the series (the ZKV model table).
constexpr int idZkv314_222 = 9;
constexpr int idZkv314_110_222 = 10;
constexpr int idZkv314_111 = 11;
constexpr int idZkv314_110_111 = 12;
constexpr int idZkv325 = 17;

} // namespace zkv3xx
