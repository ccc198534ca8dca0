/* The driver's side of the keyboard hook stand-in: plain C calls into the C++ device. */
#ifndef TALLOWGATE_DISPATCH_H
#define TALLOWGATE_DISPATCH_H

#ifdef __cplusplus
extern "C" {
#endif

int TallowgateStartup(void);
void TallowgateShutdown(void);
/* One request; 0 when it failed. */
int TallowgateDispatch(unsigned int code, const void* input, unsigned int inputSize, void* output,
                       unsigned int outputSize, unsigned int* returned);

#ifdef __cplusplus
}
#endif

#endif
