// TCP endpoints, as far as the rest of the network layer reaches them.
#pragma once

struct TcpEndpoint;

void Tcp_IdleTick(TcpEndpoint* endpoint);
// linger: let unsent data go for up to 5 seconds; else an abortive close.
void Tcp_Close(TcpEndpoint* endpoint, bool linger);
void Tcp_Dispose(TcpEndpoint* endpoint);
