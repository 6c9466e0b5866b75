#!/usr/bin/env python3
"""Holds slow and idle clients against a web service on loopback.

  hold_clients.py PORT SLOW IDLE SECONDS

SLOW clients each send the start of a request head, then one byte a second,
never finishing it; IDLE clients each ask one whole request, read the
answer and keep the connection open without a word. A connection the
service closes (its head deadline, its keep-alive time) is opened again,
so the counts hold for SECONDS. The clients come from 127.0.1.x (slow) and
127.0.2.x (idle), PER_ADDRESS of them to an address, so a service's limit
per address does not turn them away and they are counted apart from the
load on 127.0.0.1. Prints "held" once every client is connected, and at the
end (SECONDS passed, or SIGTERM) how often the service closed a client of
each kind, how many connections were refused (the service had stopped) and
how many failed otherwise.
"""
import asyncio
import signal
import sys

PER_ADDRESS = 50


def address(net, i):
    return f"127.0.{net}.{1 + i // PER_ADDRESS}"


async def slow_client(port, i, counts, stop):
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(address(1, i), 0))
            counts["slow_open"] += 1
            writer.write(b"GET /?ver HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ")
            while not stop.is_set() and not reader.at_eof():
                await writer.drain()
                try:
                    await asyncio.wait_for(reader.read(4096), 1.0)
                    break  # answered (408) or closed: the service gave up on this head
                except asyncio.TimeoutError:
                    writer.write(b"a")
            counts["slow_closed"] += 0 if stop.is_set() else 1
            writer.close()
        except OSError as e:
            count_error(counts, e)
            await asyncio.sleep(0.5)


def count_error(counts, error):
    # Refused connections come after the service stopped; others would be
    # its limits or faults.
    kind = "refused" if isinstance(error, ConnectionRefusedError) else "failed"
    counts[kind] += 1


async def idle_client(port, i, counts, stop):
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(address(2, i), 0))
            writer.write(b"GET /?ver HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            await writer.drain()
            await reader.readuntil(b"\r\n\r\n")
            counts["idle_open"] += 1
            while not stop.is_set():
                try:
                    if await asyncio.wait_for(reader.read(4096), 1.0) == b"":
                        break
                except asyncio.TimeoutError:
                    pass
            counts["idle_closed"] += 0 if stop.is_set() else 1
            writer.close()
        except (OSError, asyncio.IncompleteReadError) as e:
            count_error(counts, e)
            await asyncio.sleep(0.5)


async def main(port, slow, idle, seconds):
    counts = dict(slow_open=0, slow_closed=0, idle_open=0, idle_closed=0, refused=0, failed=0)
    stop = asyncio.Event()
    asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, stop.set)
    tasks = [asyncio.create_task(slow_client(port, i, counts, stop)) for i in range(slow)]
    tasks += [asyncio.create_task(idle_client(port, i, counts, stop)) for i in range(idle)]
    for _ in range(200):
        if counts["slow_open"] >= slow and counts["idle_open"] >= idle:
            break
        await asyncio.sleep(0.1)
    print("held" if counts["slow_open"] >= slow and counts["idle_open"] >= idle else "not all held", flush=True)
    try:
        await asyncio.wait_for(stop.wait(), seconds)
    except asyncio.TimeoutError:
        stop.set()
    await asyncio.wait(tasks, timeout=5)
    print(" ".join(f"{k}={v}" for k, v in counts.items()), flush=True)


if __name__ == "__main__":
    asyncio.run(main(int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])))
