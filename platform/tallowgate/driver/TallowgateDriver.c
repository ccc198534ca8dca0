/* tallowgate.sys for the Wine prefix: a kernel driver with the device "\\.\tallowgate" whose
   device I/O control requests go to the keyboard hook stand-in (TallowgateDispatch), with a
   simulated reader on its keyboard port. Loaded by Wine's driver host like any kernel driver. */
#include <ntddk.h>

#include "DriverGlue.h"
#include "TallowgateDispatch.h"

static NTSTATUS NTAPI DispatchCreateClose(PDEVICE_OBJECT device, PIRP irp)
{
    (void)device;
    return Complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS NTAPI DispatchControl(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
    ULONG inputSize = stack->Parameters.DeviceIoControl.InputBufferLength;
    ULONG outputSize = stack->Parameters.DeviceIoControl.OutputBufferLength;
    /* Every request is buffered: input and output share the system buffer, so the input is
       copied out before the output is written. */
    unsigned char input[4096];
    unsigned int returned = 0;
    (void)device;
    if (inputSize > sizeof input)
        return Complete(irp, STATUS_INVALID_PARAMETER, 0);
    if (inputSize)
        RtlCopyMemory(input, irp->AssociatedIrp.SystemBuffer, inputSize);
    if (!TallowgateDispatch(code, input, inputSize, irp->AssociatedIrp.SystemBuffer, outputSize, &returned))
        return Complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
    return Complete(irp, STATUS_SUCCESS, returned);
}

static void NTAPI Unload(PDRIVER_OBJECT driver)
{
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, L"\\??\\tallowgate");
    IoDeleteSymbolicLink(&link);
    IoDeleteDevice(driver->DeviceObject);
    TallowgateShutdown();
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath)
{
    UNICODE_STRING name, link;
    PDEVICE_OBJECT device;
    NTSTATUS status;
    if (CalledAsDllEntry(registryPath))
        return TRUE;
    if (!TallowgateStartup())
        return STATUS_INSUFFICIENT_RESOURCES;
    RtlInitUnicodeString(&name, L"\\Device\\tallowgate");
    RtlInitUnicodeString(&link, L"\\??\\tallowgate");
    status = IoCreateDevice(driver, 0, &name, FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
    if (!NT_SUCCESS(status))
        return status;
    status = IoCreateSymbolicLink(&link, &name);
    if (!NT_SUCCESS(status)) {
        IoDeleteDevice(device);
        return status;
    }
    driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreateClose;
    driver->MajorFunction[IRP_MJ_CLOSE] = DispatchCreateClose;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchControl;
    driver->DriverUnload = Unload;
    return STATUS_SUCCESS;
}
