// pending_media.cpp -- TEMPORARY placeholders until drawing, pictures and text land; delete each as it is written
#include "platform/platform.h"
#include "platform/picture.h"
#include <cstdarg>
#include <cstdio>
