/*
 * Kelvolink: the programming link to the adapter's microcontroller while the
 * adapter is in its firmware-update mode (it then shows up as the USB
 * programming device). Nine functions open and close the device, poll its
 * status and erase, program, read and verify its flash piece by piece.
 *
 * Every function returns KELVOLINK_OK (0) on success and KELVOLINK_FAILED (1)
 * on failure; none shows a message. Call Open_Device first: every other
 * function uses the device handle and the parameters of the most recent
 * Open_Device. Close_Device closes the handle but keeps its value, so an
 * operation after it fails at its first exchange until the next Open_Device.
 * The library keeps one handle per process and is not thread-safe.
 *
 * Addresses are 16-bit target addresses passed as a low and a high argument;
 * only the low 8 bits of each are used, so a caller may pass the whole
 * address and the address shifted right by 8. Ranges are inclusive; a range
 * whose start is above its end sends nothing and succeeds.
 *
 * Buffers: an image must hold 65,536 bytes, indexed by target address; page
 * flags must hold 1,024 bytes, one per 64-byte page, nonzero for a page that
 * holds data; a status pointer must point to one writable byte; a Read_Block
 * destination must hold end - start + 1 bytes. A NULL buffer fails the call
 * (1) without any exchange.
 *
 * A status poll ends when the device answers the ackpass or the ackfail
 * value of Open_Device; it gives up after its sixth failed exchange or after
 * 5 seconds of other answers, pausing about a millisecond between answers
 * after the first few.
 */
#ifndef KELVOLINK_KELVOLINK_H
#define KELVOLINK_KELVOLINK_H

#include <stdint.h>

#define KELVOLINK_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

enum {
  KELVOLINK_OK = 0,
  KELVOLINK_FAILED = 1
};

/* The ordinals the functions are known by. */
enum {
  KELVOLINK_ORDINAL_OPEN_DEVICE = 1,
  KELVOLINK_ORDINAL_CLOSE_DEVICE = 2,
  KELVOLINK_ORDINAL_GET_STATUS = 3,
  KELVOLINK_ORDINAL_PROG_BLOCK = 4,
  KELVOLINK_ORDINAL_READ_BLOCK = 5,
  KELVOLINK_ORDINAL_ERASE_BLOCK = 6,
  KELVOLINK_ORDINAL_ERASE_ALL = 7,
  KELVOLINK_ORDINAL_WRITE_FFFF = 8,
  KELVOLINK_ORDINAL_VERIFY_BLOCK = 9
};

/* 1. Stores the parameters (all but product; of ackpass, ackfail and
 * masserase the low byte) and opens the programming device. readsize is the
 * piece size of Read_Block, progsize that of Prog_Block and Verify_Block;
 * erasesize, the three addresses and masserase are kept but unused. A handle
 * still open from an earlier call is closed first. Fails when no device is
 * present or it cannot be opened. */
KELVOLINK_API int32_t Open_Device(uint32_t readsize, uint32_t progsize, uint32_t erasesize,
                                  uint32_t lowestFlashStart, uint32_t flashEnd, uint32_t vectorStart,
                                  uint32_t product, uint32_t ackpass, uint32_t ackfail, uint32_t masserase);

/* 2. Closes the device handle. Fails when no handle is open (never opened,
 * a failed open, or closed already). */
KELVOLINK_API int32_t Close_Device(void);

/* 3. Polls the device status until it is ackpass or ackfail and stores it.
 * Five failed exchanges are tolerated; the sixth, or 5 seconds of busy
 * answers, fail the poll and leave *status as it was. */
KELVOLINK_API int32_t Get_Status(uint8_t* status);

/* 4. Programs start..end from image, in progsize pieces; a piece none of
 * whose pages is flagged is not sent. Each piece is sent again while the
 * device answers ackfail, up to five times in a row; then the call fails
 * with *status holding the last status. The three unused arguments are
 * ignored. A progsize of 0 fails without an exchange. */
KELVOLINK_API int32_t Prog_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh,
                                 int32_t unused1, int32_t unused2, int32_t unused3, const uint8_t* image,
                                 const uint8_t* pageFlags, uint8_t* status);

/* 5. Reads start..end in readsize pieces; the byte of address A goes to
 * destination[A - start]. Any failed exchange, or a reply shorter than its
 * piece, fails the call (no retries). A readsize of 0 fails without an
 * exchange. */
KELVOLINK_API int32_t Read_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh,
                                 int32_t unused1, int32_t unused2, uint8_t* destination);

/* 6. Erases start..end in blocks of blockSize counted down from end (so the
 * lowest block is the short one). ackfail fails at once; a failed status
 * poll erases the same block again, up to five times in a row. A blockSize
 * of 0 fails without an exchange. */
KELVOLINK_API int32_t Erase_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh,
                                  uint32_t blockSize, uint8_t* status);

/* 7. Mass erase, the two argument bytes passed to the device; up to five
 * attempts until the device answers ackpass. *status holds the last status. */
KELVOLINK_API int32_t Erase_All(int32_t argument1, int32_t argument2, uint8_t* status);

/* 8. Programs the single byte 0xFF at address 0xFFFF and stores the status;
 * fails when the status is ackfail. */
KELVOLINK_API int32_t Write_FFFF(uint8_t* status);

/* 9. As Prog_Block, but the device compares start..end with the image. */
KELVOLINK_API int32_t Verify_Block(int32_t startLow, int32_t startHigh, int32_t endLow, int32_t endHigh,
                                   int32_t unused1, int32_t unused2, int32_t unused3, const uint8_t* image,
                                   const uint8_t* pageFlags, uint8_t* status);

#ifdef __cplusplus
}
#endif

#endif /* KELVOLINK_KELVOLINK_H */
