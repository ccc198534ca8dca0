/* The simulated HID reader's side of ZentraHid.sys: plain C calls into the C++ reader. */
#ifndef ZENTRA_HID_DISPATCH_H
#define ZENTRA_HID_DISPATCH_H

#ifdef __cplusplus
extern "C" {
#endif

/* The feature report length with its report-id byte, as the report descriptor gives it. */
#define ZENTRA_HID_FEATURE_LENGTH 9

/* Makes the reader (product id as given, 0 for the default one) with its kept memory; 0 when it
   could not be made. */
int ZentraHidStartup(unsigned short productId);
void ZentraHidShutdown(void);
unsigned short ZentraHidVendorId(void);
unsigned short ZentraHidProductId(void);
/* A set-feature or get-feature request. `report` holds the report with its id byte when
   `length` is ZENTRA_HID_FEATURE_LENGTH, its payload alone when it is one less (as the class
   driver passes a report of a descriptor without report ids); any other length fails. Answers
   the bytes taken or given, -1 when the request failed. */
int ZentraHidSetFeature(const unsigned char* report, unsigned int length);
int ZentraHidGetFeature(unsigned char* report, unsigned int length);

#ifdef __cplusplus
}
#endif

#endif
