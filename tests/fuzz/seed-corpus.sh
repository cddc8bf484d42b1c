#!/bin/sh
# seed-corpus.sh -- makes the committed seed corpora of the fuzz targets from the game's own
# files and the broken files the fuzzing was asked to cover. Needs ImageMagick, sox and python3;
# run from anywhere, it rewrites tests/fuzz/corpus/.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
c=$root/tests/fuzz/corpus
d=$root/data
mkdir -p "$c/stage" "$c/save" "$c/bmp" "$c/png" "$c/jpeg" "$c/tga" "$c/dds" "$c/wave"

# Pictures: small cuts of the game's own, in every layout each decoder reads.
small() { f=$1; shift; convert "$d/$f" -crop 24x24+0+0 +repage "$@"; }
small title.bmp -type TrueColor "BMP3:$c/bmp/true24.bmp"
small title.bmp -type Palette "BMP3:$c/bmp/palette8.bmp"
small title.bmp -colors 2 -type Palette "BMP3:$c/bmp/palette1.bmp"
small title.bmp "BMP2:$c/bmp/os2.bmp"
small title.bmp -alpha on "BMP:$c/bmp/v5-32.bmp"
cp "$d/statusitem.bmp" "$c/bmp/statusitem.bmp"
small title.bmp "PNG24:$c/png/rgb.png"
small title.bmp -colors 16 "PNG8:$c/png/palette.png"
small title.bmp -colorspace Gray "PNG:$c/png/grey.png"
small title.bmp -depth 16 "PNG48:$c/png/rgb16.png"
small title.bmp -interlace PNG "PNG24:$c/png/interlaced.png"
small miss.bmp -transparent black "PNG32:$c/png/alpha.png"
cp "$d/icon.png" "$c/png/icon.png"
convert "$d/ending.dat" -resize 64x22 -quality 80 "$c/jpeg/ending-small.jpg"
convert "$d/ending.dat" -resize 48x16 -interlace Plane "$c/jpeg/progressive.jpg"
small title.bmp -colorspace Gray "$c/jpeg/grey.jpg"
small title.bmp -sampling-factor 1x1 "$c/jpeg/444.jpg"
small title.bmp "TGA:$c/tga/plain24.tga"
small title.bmp -compress RLE "TGA:$c/tga/runlength24.tga"
small miss.bmp -alpha on -compress RLE "TGA:$c/tga/runlength32.tga"
convert "TGA:$d/bomb1.dat" -crop 48x48+0+0 +repage "TGA:$c/tga/bomb-cell.tga"
small title.bmp -define dds:compression=none "DDS:$c/dds/plain.dds"
small title.bmp -define dds:compression=dxt1 -define dds:mipmaps=0 "DDS:$c/dds/dxt1.dds"
small miss.bmp -alpha on -define dds:compression=dxt5 -define dds:mipmaps=0 "DDS:$c/dds/dxt5.dds"
small miss.bmp -alpha on -define dds:compression=dxt3 -define dds:mipmaps=0 "DDS:$c/dds/dxt3.dds"

# Sounds: short cuts of the game's own, mono and stereo, 8 and 16 bits.
sox "$d/snd09.wav" -t wavpcm "$c/wave/snd09-cut.wav" trim 0 0.02
sox "$d/snd09.wav" -t wavpcm -b 8 -r 8000 "$c/wave/8bit.wav" trim 0 0.02
sox "$d/snd09.wav" -t wavpcm -c 2 -r 11025 "$c/wave/stereo.wav" trim 0 0.02
sox "$d/snd09.wav" -t wav -e signed-integer -b 16 -c 3 "$c/wave/extensible-3ch.wav" trim 0 0.005

# Stages: a few of the game's own and the broken files found from outside.
for n in 01 03 50; do cp "$d/stage$n.dat" "$c/stage/stage$n.dat"; done
python3 "$root/tests/fuzz/seed-corpus.py" "$c"
