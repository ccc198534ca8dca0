/* ZentraHid.sys: a HID minidriver with a simulated Zentra reader behind its feature reports. Wine's
   driver host loads it for the root device that ZentraHidSetup.exe registers; the HID class driver
   then gives the reader a HID device interface, so that programs reach it through the system's
   SetupAPI and HID calls as they reach a reader on USB. */
#include <ntddk.h>

#include "DriverGlue.h"
#include "ZentraHidDispatch.h"

/* The HID class driver's minidriver interface (its kit header is not part of the MinGW kit). */
typedef struct {
    ULONG Revision;
    PDRIVER_OBJECT DriverObject;
    PUNICODE_STRING RegistryPath;
    ULONG DeviceExtensionSize;
    BOOLEAN DevicesArePolled;
    UCHAR Reserved[3];
} HidMinidriverRegistration;

typedef struct {
    PDEVICE_OBJECT PhysicalDeviceObject;
    PDEVICE_OBJECT NextDeviceObject;
    PVOID MiniDeviceExtension;
} HidDeviceExtension;

#pragma pack(push, 1)
typedef struct {
    UCHAR bLength;
    UCHAR bDescriptorType;
    USHORT bcdHID;
    UCHAR bCountry;
    UCHAR bNumDescriptors;
    UCHAR bReportType;
    USHORT wReportLength;
} HidDescriptor;
#pragma pack(pop)

typedef struct {
    ULONG Size;
    USHORT VendorID;
    USHORT ProductID;
    USHORT VersionNumber;
    USHORT Reserved[11];
} HidDeviceAttributes;

typedef struct {
    PUCHAR reportBuffer;
    ULONG reportBufferLen;
    UCHAR reportId;
} HidXferPacket;

/* The class driver's records, as the 32-bit kit lays them out. */
_Static_assert(sizeof(HidMinidriverRegistration) == 20, "minidriver registration");
_Static_assert(sizeof(HidDeviceExtension) == 12, "device extension");
_Static_assert(sizeof(HidDescriptor) == 9, "HID descriptor");
_Static_assert(sizeof(HidDeviceAttributes) == 32, "device attributes");
_Static_assert(sizeof(HidXferPacket) == 12, "transfer packet");

NTSTATUS NTAPI HidRegisterMinidriver(HidMinidriverRegistration* registration);

#define HID_REVISION 1
#define HID_CODE(id, method) CTL_CODE(FILE_DEVICE_KEYBOARD, (id), (method), FILE_ANY_ACCESS)
#define HID_GET_DEVICE_DESCRIPTOR HID_CODE(0, METHOD_NEITHER)
#define HID_GET_REPORT_DESCRIPTOR HID_CODE(1, METHOD_NEITHER)
#define HID_READ_REPORT HID_CODE(2, METHOD_NEITHER)
#define HID_GET_STRING HID_CODE(4, METHOD_NEITHER)
#define HID_ACTIVATE_DEVICE HID_CODE(7, METHOD_NEITHER)
#define HID_DEACTIVATE_DEVICE HID_CODE(8, METHOD_NEITHER)
#define HID_GET_DEVICE_ATTRIBUTES HID_CODE(9, METHOD_NEITHER)
#define HID_GET_FEATURE HID_CODE(100, METHOD_OUT_DIRECT)
#define HID_SET_FEATURE HID_CODE(100, METHOD_IN_DIRECT)

#define HID_STRING_ID_IMANUFACTURER 14
#define HID_STRING_ID_IPRODUCT 15
#define HID_STRING_ID_ISERIALNUMBER 16

#define VERSION_NUMBER 0x0100

/* One vendor-defined collection with a single feature report of eight bytes and no report id:
   the reader takes its commands and gives its answers in feature reports only. */
static const UCHAR kReportDescriptor[] = {
    0x06, 0x00, 0xFF,        /* usage page (vendor defined 0xFF00) */
    0x09, 0x01,              /* usage 1 */
    0xA1, 0x01,              /* collection (application) */
    0x09, 0x02,              /*   usage 2 */
    0x15, 0x00,              /*   logical minimum 0 */
    0x26, 0xFF, 0x00,        /*   logical maximum 255 */
    0x75, 0x08,              /*   report size 8 */
    0x95, ZENTRA_HID_FEATURE_LENGTH - 1, /* report count */
    0xB1, 0x02,              /*   feature (data, variable, absolute) */
    0xC0,                    /* end collection */
};

/* A read request waits for input that never comes (the reader sends feature reports only) until
   the class driver cancels it. */
typedef VOID(NTAPI* ReleaseCancelSpinLockFn)(KIRQL irql);
static ReleaseCancelSpinLockFn g_releaseCancelSpinLock;

static VOID NTAPI CancelRead(PDEVICE_OBJECT device, PIRP irp)
{
    (void)device;
    g_releaseCancelSpinLock(irp->CancelIrql);
    Complete(irp, STATUS_CANCELLED, 0);
}

static NTSTATUS CopyOut(PIRP irp, ULONG capacity, const void* data, ULONG size)
{
    if (!irp->UserBuffer || capacity < size)
        return Complete(irp, STATUS_BUFFER_TOO_SMALL, 0);
    RtlCopyMemory(irp->UserBuffer, data, size);
    return Complete(irp, STATUS_SUCCESS, size);
}

static NTSTATUS GetString(PIRP irp, ULONG capacity, ULONG_PTR id)
{
    const WCHAR* text;
    ULONG size;
    switch (id & 0xFFFF) {
    case HID_STRING_ID_IMANUFACTURER: text = L"Zentra"; break;
    case HID_STRING_ID_IPRODUCT: text = L"Zentra simulated HID reader"; break;
    case HID_STRING_ID_ISERIALNUMBER: text = L"ZT0012345"; break;
    default: return Complete(irp, STATUS_INVALID_PARAMETER, 0);
    }
    size = (ULONG)(wcslen(text) + 1) * sizeof(WCHAR);
    return CopyOut(irp, capacity, text, size);
}

/* The transfer packet of a feature request, wherever the class driver put it. */
static HidXferPacket* FeaturePacket(PIRP irp, PIO_STACK_LOCATION stack)
{
    if (irp->UserBuffer)
        return (HidXferPacket*)irp->UserBuffer;
    if (irp->AssociatedIrp.SystemBuffer &&
        stack->Parameters.DeviceIoControl.InputBufferLength >= sizeof(HidXferPacket))
        return (HidXferPacket*)irp->AssociatedIrp.SystemBuffer;
    return (HidXferPacket*)stack->Parameters.DeviceIoControl.Type3InputBuffer;
}

static NTSTATUS NTAPI DispatchInternal(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    ULONG capacity = stack->Parameters.DeviceIoControl.OutputBufferLength;
    HidXferPacket* packet;
    int n;
    (void)device;
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
    case HID_GET_DEVICE_DESCRIPTOR: {
        HidDescriptor d;
        RtlZeroMemory(&d, sizeof d);
        d.bLength = sizeof d;
        d.bDescriptorType = 0x21;
        d.bcdHID = 0x0111;
        d.bNumDescriptors = 1;
        d.bReportType = 0x22;
        d.wReportLength = sizeof kReportDescriptor;
        return CopyOut(irp, capacity, &d, sizeof d);
    }
    case HID_GET_DEVICE_ATTRIBUTES: {
        HidDeviceAttributes a;
        RtlZeroMemory(&a, sizeof a);
        a.Size = sizeof a;
        a.VendorID = ZentraHidVendorId();
        a.ProductID = ZentraHidProductId();
        a.VersionNumber = VERSION_NUMBER;
        return CopyOut(irp, capacity, &a, sizeof a);
    }
    case HID_GET_REPORT_DESCRIPTOR:
        return CopyOut(irp, capacity, kReportDescriptor, sizeof kReportDescriptor);
    case HID_GET_STRING:
        return GetString(irp, capacity, (ULONG_PTR)stack->Parameters.DeviceIoControl.Type3InputBuffer);
    case HID_ACTIVATE_DEVICE:
    case HID_DEACTIVATE_DEVICE:
        return Complete(irp, STATUS_SUCCESS, 0);
    case HID_READ_REPORT:
        if (!g_releaseCancelSpinLock)
            return Complete(irp, STATUS_NOT_SUPPORTED, 0);
        IoMarkIrpPending(irp);
        IoSetCancelRoutine(irp, CancelRead);
        if (irp->Cancel && IoSetCancelRoutine(irp, NULL))
            Complete(irp, STATUS_CANCELLED, 0);
        return STATUS_PENDING;
    case HID_GET_FEATURE:
        packet = FeaturePacket(irp, stack);
        if (!packet || !packet->reportBuffer)
            return Complete(irp, STATUS_INVALID_PARAMETER, 0);
        n = ZentraHidGetFeature(packet->reportBuffer, packet->reportBufferLen);
        return n < 0 ? Complete(irp, STATUS_IO_DEVICE_ERROR, 0) : Complete(irp, STATUS_SUCCESS, (ULONG_PTR)n);
    case HID_SET_FEATURE:
        packet = FeaturePacket(irp, stack);
        if (!packet || !packet->reportBuffer)
            return Complete(irp, STATUS_INVALID_PARAMETER, 0);
        n = ZentraHidSetFeature(packet->reportBuffer, packet->reportBufferLen);
        return n < 0 ? Complete(irp, STATUS_IO_DEVICE_ERROR, 0) : Complete(irp, STATUS_SUCCESS, (ULONG_PTR)n);
    default:
        return Complete(irp, STATUS_NOT_SUPPORTED, 0);
    }
}

/* Plug and play and power requests belong to the device below (the root device). */
static NTSTATUS NTAPI DispatchPnp(PDEVICE_OBJECT device, PIRP irp)
{
    HidDeviceExtension* ext = (HidDeviceExtension*)device->DeviceExtension;
    IoSkipCurrentIrpStackLocation(irp);
    return IoCallDriver(ext->NextDeviceObject, irp);
}

static NTSTATUS NTAPI DispatchPower(PDEVICE_OBJECT device, PIRP irp)
{
    HidDeviceExtension* ext = (HidDeviceExtension*)device->DeviceExtension;
    PoStartNextPowerIrp(irp);
    IoSkipCurrentIrpStackLocation(irp);
    return PoCallDriver(ext->NextDeviceObject, irp);
}

static NTSTATUS NTAPI AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT device)
{
    (void)driver;
    (void)device;
    return STATUS_SUCCESS;
}

static void NTAPI Unload(PDRIVER_OBJECT driver)
{
    (void)driver;
    ZentraHidShutdown();
}

/* The product id the reader shows: the DWORD "ProductId" of the service key when there is one. */
static USHORT ConfiguredProductId(PUNICODE_STRING registryPath)
{
    OBJECT_ATTRIBUTES attributes;
    UNICODE_STRING name;
    HANDLE key;
    UCHAR buffer[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + sizeof(ULONG)];
    KEY_VALUE_PARTIAL_INFORMATION* value = (KEY_VALUE_PARTIAL_INFORMATION*)buffer;
    ULONG got = 0;
    USHORT productId = 0;
    InitializeObjectAttributes(&attributes, registryPath, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
    if (!NT_SUCCESS(ZwOpenKey(&key, KEY_READ, &attributes)))
        return 0;
    RtlInitUnicodeString(&name, L"ProductId");
    if (NT_SUCCESS(ZwQueryValueKey(key, &name, KeyValuePartialInformation, value, sizeof buffer, &got)) &&
        value->Type == REG_DWORD && value->DataLength == sizeof(ULONG))
        productId = (USHORT)*(ULONG*)value->Data;
    ZwClose(key);
    return productId;
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath)
{
    HidMinidriverRegistration registration;
    UNICODE_STRING routine;
    if (CalledAsDllEntry(registryPath))
        return TRUE;
    if (!ZentraHidStartup(ConfiguredProductId(registryPath)))
        return STATUS_INSUFFICIENT_RESOURCES;
    RtlInitUnicodeString(&routine, L"IoReleaseCancelSpinLock");
    g_releaseCancelSpinLock = (ReleaseCancelSpinLockFn)MmGetSystemRoutineAddress(&routine);

    driver->MajorFunction[IRP_MJ_INTERNAL_DEVICE_CONTROL] = DispatchInternal;
    driver->MajorFunction[IRP_MJ_PNP] = DispatchPnp;
    driver->MajorFunction[IRP_MJ_POWER] = DispatchPower;
    driver->DriverExtension->AddDevice = AddDevice;
    driver->DriverUnload = Unload;

    RtlZeroMemory(&registration, sizeof registration);
    registration.Revision = HID_REVISION;
    registration.DriverObject = driver;
    registration.RegistryPath = registryPath;
    registration.DeviceExtensionSize = 0;
    registration.DevicesArePolled = FALSE;
    return HidRegisterMinidriver(&registration);
}
