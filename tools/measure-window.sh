#!/bin/bash
# measure-window.sh -- the game's window under a virtual display without a GPU: CPU per second of play,
# peak memory, the title's time after launch (the calibration not counted) and presents per second.
#
#   tools/measure-window.sh [BINARY] [SECONDS]      (defaults: build/vortane, 60)
#
# Needs Xvfb, xdotool, gcc, python3 and root (the game and the X server run SCHED_FIFO so
# that other work on a shared machine does not stretch wall-clock figures). The game starts
# without save or settings, START is pressed after 4 s, and play is measured from 3 s later.
# LEAD_PRESENTS=N counts N presents of a binary's own before the calibration (a vsync probe).
set -e
BIN=$(realpath "${1:-build/vortane}"); SECS=${2:-60}; HERE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d /tmp/vortane-measure-XXXXXX); trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
cat > "$WORK/shim.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static long long stamps[400000]; static int n;
static void note(void){ struct timespec t; clock_gettime(CLOCK_REALTIME,&t); if(n<400000) stamps[n++]=t.tv_sec*1000000000LL+t.tv_nsec; }
int SDL_UpdateWindowSurface(void *w){ static int(*f)(void*); if(!f) f=dlsym(RTLD_NEXT,"SDL_UpdateWindowSurface"); int r=f(w); note(); return r; }
void SDL_RenderPresent(void *r){ static void(*f)(void*); if(!f) f=dlsym(RTLD_NEXT,"SDL_RenderPresent"); f(r); note(); }
__attribute__((destructor)) static void dump(void){ const char*p=getenv("SHIM_LOG"); FILE*f=p?fopen(p,"w"):0; if(!f) return; for(int i=0;i<n;i++) fprintf(f,"%lld\n",stamps[i]); fclose(f); }
C
gcc -O2 -shared -fPIC -o "$WORK/shim.so" "$WORK/shim.c" -ldl
mkdir -p "$WORK/run/data"
for f in "$HERE"/data/*; do case $(basename "$f") in save.dat|settings.txt) ;; *) ln -s "$f" "$WORK/run/data/";; esac; done
export DISPLAY=:97
Xvfb :97 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 & XVFB=$!
sleep 1; chrt -f -p 50 $XVFB >/dev/null
cpu() { awk '{print $14+$15}' /proc/$1/stat; }
cd "$WORK/run"
t0=$(date +%s%N)
SHIM_LOG="$WORK/presents.txt" chrt -f 50 env LD_PRELOAD="$WORK/shim.so" SDL_AUDIODRIVER=dummy "$BIN" >/dev/null 2>&1 &
GAME=$!
sleep 4; xdotool key --window "$(xdotool search --name Vortane | head -1)" z; sleep 3
c0=$(cpu $GAME); x0=$(cpu $XVFB); s0=$(date +%s%N)
sleep "$SECS"
c1=$(cpu $GAME); x1=$(cpu $XVFB); s1=$(date +%s%N)
hwm=$(awk '/VmHWM/{print $2}' /proc/$GAME/status)
kill -TERM $GAME; wait $GAME || true
python3 - "$WORK/presents.txt" "${LEAD_PRESENTS:-0}" $t0 $s0 $s1 $c0 $c1 $x0 $x1 "$(getconf CLK_TCK)" $hwm <<'PY'
import sys
path,lead,t0,s0,s1,c0,c1,x0,x1,clk,hwm=sys.argv[1],*map(int,sys.argv[2:])
t=[int(l) for l in open(path)]
first,last=lead,lead+30                      # the calibration: one present, then thirty timed
calib=100+(t[last]-t[first])/1e6             # its 100 ms wait, then the presents
title=(t[last+1]-t0)/1e6
secs=(s1-s0)/1e9
w=[x for x in t if s0<=x<s1]
gaps=[(w[i+1]-w[i])/1e6 for i in range(len(w)-1)]
paced=[g for g in gaps if g<100]             # the stage intro's own 100 ms waits left out
print(f"title {title-calib:.0f} ms after launch without the calibration ({title:.0f} - {calib:.0f}); "
      f"CPU {(c1-c0)/clk*1000/secs:.0f} ms per s of play (X server {(x1-x0)/clk*1000/secs:.0f}); "
      f"peak {hwm/1024:.1f} MB; {len(w)} presents in {secs:.1f} s, paced {1000/(sum(paced)/len(paced)):.3f} per s")
PY
