#pragma once

#include <cstdint>

// Rows of the VRT-820's parameter table.
enum EVRT820Row : int {
    vrt820RowTxComm = 0,
    vrt820RowRxComm = 1,
    vrt820RowTxCoding = 2,
    vrt820RowRxCoding = 3,
    vrt820RowPort1Dir = 4,
    vrt820RowPort2Dir = 5,
    vrt820RowSafeUsed = 6,
    vrt820RowSafe1 = 7,
    vrt820RowSafe2 = 8,
    vrt820RowUartProto = 9,
    vrt820RowBaudRate = 10,
    vrt820RowStopBits = 11,
    vrt820RowParity = 12,
    vrt820ParamsQnty = 13,
};

// The configuration span: 28 bytes from address 10.
constexpr uint16_t vrt820FirstAddress = 10;
constexpr uint16_t vrt820SpanSize = 28;

// Port isolation (EHaveGalv): 0 none (inputs or outputs), 1 isolated,
// outputs only, 2 isolated, inputs only.
enum EHaveGalv : int { galvNone = 0, galvOutputs = 1, galvInputs = 2 };
// Optics (EHaveOptics): 0 receiver only, 1 transmitter only, 2 both.
enum EHaveOptics : int { opticsRx = 0, opticsTx = 1, opticsBoth = 2 };

// Commutation codes: what the transmitter sends from, or the receiver
// delivers to; also the positions of the full commutation list.
enum EVRT820Comm : int { commOff = 0, commPort1 = 1, commPort2 = 2, commBoth = 3, commUart = 4, commQnty = 5 };
// Port direction codes: also the positions of a direction combo box.
enum EVRT820Dir : int { dirOff = 0, dirOutputs = 1, dirInputs = 2 };

// The ports' directions that the two commutations imply, indexed by the
// transmitter's and then the receiver's commutation: {port 1, port 2}.
extern const uint8_t port_directions[commQnty][commQnty][2];

// The six models in tile order: port 1's and port 2's isolation, optics.
constexpr int vrt820ModelQnty = 6;
extern const int vrt820Variants[vrt820ModelQnty][3];
