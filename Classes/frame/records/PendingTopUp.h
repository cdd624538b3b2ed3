#pragma once
#include <cstdint>
#include <string>

#include "Constants/XmlText.h"

// A card sent to the payment gateway whose answer has not come back: what the
// player needs to claim it with the operator. It never holds the PIN or the
// whole serial.
struct PendingTopUp {
    static constexpr size_t kLongestRef = 32;
    static constexpr size_t kSerialTail = 4;

    std::string ref;         // the request's reference code: letters, digits, '-' and '_'
    int cardType = 0;        // 1..6, the top-up screen's card types
    uint32_t sentAt = 0;     // Unix seconds
    std::string serialTail;  // the serial's last characters, at most kSerialTail

    // The last kSerialTail characters of a serial, whole, without what an
    // XML file cannot hold.
    static std::string tailOf(const std::string& serial) { return printableTail(serial, kSerialTail); }
};
