/* Shared by the kernel drivers of the simulated readers (ZentraHid.sys and tallowgate.sys), after
   the kit's ntddk.h. */
#ifndef ZENTRA_DRIVER_GLUE_H
#define ZENTRA_DRIVER_GLUE_H

/* Completes a request with its status and the number of bytes it gives back. */
static inline NTSTATUS Complete(PIRP irp, NTSTATUS status, ULONG_PTR information)
{
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = information;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

/* The drivers carry the C++ runtime, which imports user-mode libraries; Wine's loader then also
   calls the entry point as a DLL entry (instance, reason, reserved) before the driver host calls
   it as DriverEntry. A reason is a small number where a registry path is a pointer: DriverEntry
   answers such a call with TRUE (success) and does nothing else. */
static inline BOOLEAN CalledAsDllEntry(PUNICODE_STRING registryPath)
{
    return (ULONG_PTR)registryPath < 0x10000;
}

#endif
