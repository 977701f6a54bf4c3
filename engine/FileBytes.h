// SPDX-License-Identifier: MIT
#pragma once

// Reads up to `count` bytes of the open file `fd` from `offset` into `buffer`, again after an
// interrupted call, until the end of the file or an error: how much it read. Font files are read
// this way rather than mapped, so that one cut short under the program gives fewer bytes, never a
// fault.
unsigned long readFileBytes(int fd, unsigned long offset, unsigned char *buffer, unsigned long count);
