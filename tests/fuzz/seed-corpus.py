# seed-corpus.py -- the hand-made seeds of tests/fuzz/seed-corpus.sh: broken stage files, save
# files and pictures whose headers promise more than they hold
import os
import struct
import sys
import zlib

corpus = sys.argv[1]
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def write(target, name, data):
    with open(os.path.join(corpus, target, name), "wb") as f:
        f.write(data)


stage = open(os.path.join(root, "data", "stage01.dat"), "rb").read()
header, rows = stage.split(b"\n", 1)
write("stage", "huge-keys", b"2147483647 0\n" + rows)
write("stage", "huge-charges", b"1 2147483647\n" + rows)
write("stage", "no-header", rows)
write("stage", "one-number-header", b"1\n" + rows)
write("stage", "empty", b"")
write("stage", "binary", open(os.path.join(root, "data", "icon.png"), "rb").read()[:300])
write("stage", "byte-order-mark", b"\xef\xbb\xbf" + stage)
write("stage", "crlf-tabs", stage.replace(b"\n", b"\r\n").replace(b" ", b"\t"))
write("stage", "cr-only", stage.replace(b"\n", b"\r"))
write("stage", "long-rows", header + b"\n" + rows.replace(b"\n", b"9999999999B\n"))
boss = [b"0 0", b"1A000000000000000Z01", b"1" + b"D" * 18 + b"1", b"1" + b"D" * 10 + b"M0000000"]
boss += [b"10000000000000000001"] * 16 + [b"1" * 20]
write("stage", "boss-after-switches", b"\n".join(boss) + b"\n")

save = lambda stage_no, seconds: struct.pack("<id", stage_no, seconds)
write("save", "stage7", save(7, 0.016))
write("save", "short", save(7, 0.016)[:11])
write("save", "long", save(50, 0.007) + b"\0")
write("save", "nan", save(3, float("nan")))
write("save", "stage0", save(0, 0.016))
write("save", "stage51", save(51, 0.016))
write("save", "slow", save(2, 0.1))
write("save", "empty", b"")


def chunk(kind, data, length=None):
    n = len(data) if length is None else length
    return struct.pack(">I", n) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


signature = b"\x89PNG\r\n\x1a\n"
ihdr = lambda w, h: chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
# A text chunk that claims nearly 2 GiB in a 57-byte file.
write("png", "huge-text-chunk", signature + ihdr(1, 1) + chunk(b"tEXt", b"a\0b", 0x7FFFFFF0)[:24])
# A header of 16384 x 4096 and hardly any picture data.
tiny = zlib.compress(b"\0\0\0\0")
write("png", "promises-too-much", signature + ihdr(16384, 4096) + chunk(b"IDAT", tiny)[:14])
write("png", "promises-4096", signature + ihdr(4096, 2048) + chunk(b"IDAT", tiny) + chunk(b"IEND", b""))

# A TGA header alone, claiming 16384 x 4096 true colour.
write("tga", "header-only", struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 16384, 4096, 24, 0))
write("tga", "runlength-header-only", struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, 4096, 2048, 32, 8))

# A real JPEG whose frame header is made to claim 16384 x 4096, cut to 785 bytes.
jpeg = bytearray(open(os.path.join(corpus, "jpeg", "ending-small.jpg"), "rb").read())
sof = jpeg.index(b"\xff\xc0")
jpeg[sof + 5:sof + 9] = struct.pack(">HH", 4096, 16384)
write("jpeg", "promises-too-much", bytes(jpeg[:785]))
jpeg[sof + 5:sof + 9] = struct.pack(">HH", 2048, 4096)
write("jpeg", "promises-4096", bytes(jpeg[:785]))

# Sounds whose sizes lie.
wave = open(os.path.join(corpus, "wave", "8bit.wav"), "rb").read()
write("wave", "cut-short", wave[: len(wave) // 2])
data_at = wave.index(b"data")
write("wave", "data-claims-more", wave[:data_at + 4] + struct.pack("<I", 0x7FFFFFFF) + wave[data_at + 8:])
