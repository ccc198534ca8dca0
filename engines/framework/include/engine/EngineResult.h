#pragma once
// Engine results: 1 success, negative codes for failures.
enum EngineResult : int {
    ENG_OK               = 1,
    ENG_NEED_ACK         = 2,     // reply accepted, the device waits for an ACK
    ENG_E_COMM_45        = -45,   // 0x80000004
    ENG_E_COMM_50        = -50,   // 0x80000005 to 0x8000000A
    ENG_E_COMM           = -60,   // communication error
    ENG_E_TIMEOUT        = -64,   // nothing, or nothing usable, within the time
    ENG_E_PORT_IN_USE    = -71,
    ENG_E_ARGUMENT       = -5000, // a required argument is missing
    ENG_E_BUFFER_SMALL   = -5001, // the needed size is returned
    ENG_E_NO_OBJECT      = -5002, // an engine sub-object or communication object is missing
    ENG_E_NO_DATA        = -6000,
    ENG_E_MISMATCH       = -9991, // a reply that does not match
    ENG_E_NOT_SUPPORTED  = -9995,
    ENG_E_NO_COMM        = -9998, // no communication object, null handle, nothing to send
    ENG_E_FAILURE        = -9999, // not implemented, library not loaded, unknown result
};
