// ENet allocates and frees a packet and a command for every datagram it sends or receives.
// Under load that is most of the server's mallocs, in bursts of thousands per flush; this pool
// keeps freed blocks per thread and size class for the next ones. Install before any ENet host
// exists; the blocks of a thread go back to the system when the thread ends.
#pragma once

namespace bf::server {

void InstallEnetBlockPool();

}  // namespace bf::server
