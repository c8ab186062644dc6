// Identifiers of the requests that the exports send to the GUI thread.
#pragma once

#include <cstdint>

// A launcher claims a request by its identifier, so each value must stay unique. The high byte
// mostly groups related requests, but 0x19 is shared: 0x1901, 0x1981, 0x1991 and 0x19F1 belong to
// different groups, so that byte alone does not pick a launcher.
enum : uint32_t {
    kMsgError = 0x1001,
    kMsgInformation = 0x1002,
    kMsgQuestion = 0x1003,
    kMsgBioTokenError = 0x1004,
    kMsgAuthenticationRetry = 0x1005,
    kMsgEnrolmentRetry = 0x1006,
    kMsgTokenLocked = 0x1007,

    kMsgBioAuthentication = 0x1101,
    kMsgBioEnrolment = 0x1102,
    kMsgBioUpdate = 0x1103,
    kMsgBioHide = 0x1104,

    kMsgTokenSelection = 0x1201,

    kMsgPinEntry = 0x1301,
    kMsgPinEntryEx = 0x1302,

    kMsgTranslateUtf8 = 0x1401,
    kMsgTranslateUtf16 = 0x1402,
    kMsgLocaleName = 0x1403,

    kMsgEnrolmentHint = 0x1501,

    kMsgKeyGenShow = 0x1601,
    kMsgKeyGenHide = 0x1602,

    kMsgLegalPinEntry = 0x1701,
    kMsgLegalPinEntryEx = 0x1702,

    kMsgDigitalIdSelection = 0x1801,

    kMsgUnblockMethod = 0x1901,

    kMsgUnblockThroughPuk = 0x1981,
    kMsgChangeTransportPin = 0x1982,
    kMsgChangePin = 0x1983,
    kMsgChangePolicedPin = 0x1984,

    kMsgPinPadVerify = 0x1991,
    kMsgPinPadModify = 0x1992,
    kMsgPinPadHide = 0x1993,
    kMsgPinPadNextPin = 0x1994,
    kMsgPinPadCancel = 0x1995,
    kMsgPinPadTimeout = 0x1996,
    kMsgPinPadAccept = 0x1997,
    kMsgPinPadAddChar = 0x1998,
    kMsgPinPadDelChar = 0x1999,
    kMsgPinPadClearChars = 0x199A,
    kMsgPinPadShouldAbort = 0x199B,
    kMsgPinPadLegalVerify = 0x199C,
    kMsgPinPadNoPinVerify = 0x199D,
    kMsgPinPadLegalNoPinVerify = 0x199E,

    kMsgUnblockThroughCr = 0x19F1,
};

// Status codes of the exports.
enum : uint32_t {
    // Zero is success; the failure codes have the top bit set, so they turn negative when read as
    // signed 32-bit values.
    kStatusOk = 0,
    kStatusNotDelivered = 0x80003000,
    kStatusNotConfirmed = 0x80003001,
    kStatusBufferTooSmall = 0x80003002,
};

// Dialog results stored in replies.
enum : uint32_t {
    // 5100 and 5101 equal the toolkit's wxID_OK and wxID_CANCEL; 0xFFFFFFFE lies far from both.
    kResultOk = 5100,
    kResultCancel = 5101,
    kResultTooLong = 0xFFFFFFFE,
};
