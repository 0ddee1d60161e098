"""Finds a sound inside a recording by the shape of its loudness over time.

Usage: envelope.py RECORDING.wav REFERENCE.wav FROM_SECONDS
Both files are mono 32-bit float or 16-bit WAV at the same rate. Prints the lag (seconds into the
recording at which the reference starts) that best matches the recording from FROM_SECONDS on,
and the correlation of the two loudness curves at that lag (1 is a perfect match).
"""
import math
import struct
import sys
import wave

BLOCK_SECONDS = 0.02


def read_samples(path):
    with open(path, "rb") as f:
        data = f.read()
    # The wave module reads only integer PCM; float recordings are read from their chunks here.
    pos = 12
    fmt = None
    samples = None
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size] if size != 0xFFFFFFFF and size != 0 else data[pos + 8:]
        if cid == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, channels, rate, bits)
        elif cid == b"data":
            tag, channels, rate, bits = fmt
            width = bits // 8
            count = len(body) // (width * channels)
            body = body[:count * width * channels]
            if tag == 3 and bits == 32:
                raw = struct.unpack("<%df" % (count * channels), body)
            elif tag == 1 and bits == 16:
                raw = [v / 32768.0 for v in struct.unpack("<%dh" % (count * channels), body)]
            else:
                raise SystemExit("unsupported WAV format %r in %s" % (fmt, path))
            samples = [sum(raw[i:i + channels]) / channels for i in range(0, len(raw), channels)]
            break
        pos += 8 + size + (size & 1)
    if samples is None:
        raise SystemExit("no audio data in " + path)
    return fmt[2], samples


def envelope(rate, samples):
    n = max(1, int(rate * BLOCK_SECONDS))
    out = []
    for i in range(0, len(samples) - n + 1, n):
        block = samples[i:i + n]
        out.append(math.sqrt(sum(v * v for v in block) / n))
    return out


def correlation(a, b):
    n = min(len(a), len(b))
    if n < 2:
        return 0.0
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    da = math.sqrt(sum((x - ma) ** 2 for x in a))
    db = math.sqrt(sum((y - mb) ** 2 for y in b))
    return num / (da * db) if da > 0 and db > 0 else 0.0


def main():
    rec_rate, rec = read_samples(sys.argv[1])
    ref_rate, ref = read_samples(sys.argv[2])
    if rec_rate != ref_rate:
        raise SystemExit("rates differ: %d and %d" % (rec_rate, ref_rate))
    start = int(float(sys.argv[3]) / BLOCK_SECONDS)
    e_rec = envelope(rec_rate, rec)
    window = e_rec[start:start + 150]
    block = int(ref_rate * BLOCK_SECONDS)
    best, best_lag = -2.0, 0.0
    # The loop can start anywhere inside a block of the recording: try the reference at a
    # quarter-block steps too.
    for quarter in range(4):
        shift = quarter * block // 4
        e_ref = envelope(ref_rate, ref[shift:] + ref[:shift])
        # Compare the window with the reference at every phase of its loop: the reference
        # repeated twice covers every lag.
        doubled = e_ref + e_ref
        for phase in range(len(e_ref)):
            c = correlation(window, doubled[phase:phase + len(window)])
            if c > best:
                best = c
                best_lag = (start - phase) * BLOCK_SECONDS - shift / ref_rate
    print("%.3f %.3f" % (best_lag, best))


main()
