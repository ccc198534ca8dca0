// A library named VQComm.dll whose functions only answer 0x5AB0, so a test can tell that a
// call reached the library. Its .def files leave functions out on purpose.
#include "services/VQCommApi.h"

extern "C" {
#define STUB_FUNCTION(name, params) \
    uint32_t __stdcall VQC_##name params { return 0x5AB0; }
VQC_FUNCTION_LIST(STUB_FUNCTION)
VQC_CALLBACK_FUNCTION_LIST(STUB_FUNCTION)
#undef STUB_FUNCTION
}
