// padmappings_test.cpp -- the pad mapping file: bounded, read once into a table, a pad's own line handed to SDL
#include "replay.h"

#include "platform/sdl/backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

// A line of the community file's shape for guid, named name, for platform.
std::string Line(const std::string &guid, const std::string &name, const char *platform)
{
    return guid + "," + name + ",a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftx:a0,lefty:a1,platform:" + platform + ",\n";
}

// A GUID of its own for every n.
std::string Guid(int n)
{
    char text[33];
    snprintf(text, sizeof text, "03000000%08x0000%08x0000", (unsigned)n * 2654435761u, (unsigned)n);
    return text;
}

TEST(PadMappings, APadsLineIsFoundAmongManyAndOthersAreLeftOut)
{
    const std::string path = TempPath("gamecontrollerdb.txt");
    std::ofstream file(path);
    file << "# a generated file of the community file's shape\n";
    for (int n = 0; n < 20000; n++)
        file << Line(Guid(n), "Pad " + std::to_string(n), n % 3 == 0 ? "Windows" : "Linux");
    const std::string wanted = "030000005e0400008e02000014010000";
    file << Line(wanted, "Wanted on Windows", "Windows") << Line(wanted, "Wanted", "Linux") << "\r\n";
    file.close();

    EXPECT_GT(LoadPadMappings(path.c_str()), 13000);
    const char *line = PadMappingFor(wanted.c_str());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line).find(wanted + ",Wanted,"), 0u) << "this system's line, not another's";
    // SDL writes a check of the pad's name into bytes 2 and 3; the file has zeros there.
    line = PadMappingFor("03008d1f5e0400008e02000014010000");
    ASSERT_NE(line, nullptr) << "found whatever SDL puts in the name check";
    EXPECT_EQ(std::string(line).find(wanted + ",Wanted,"), 0u);
    EXPECT_EQ(PadMappingFor(Guid(3).c_str()), nullptr) << "a Windows line is never handed to SDL here";
    EXPECT_NE(PadMappingFor(Guid(4).c_str()), nullptr);
    EXPECT_EQ(PadMappingFor("0300000000000000ffff000000000000"), nullptr) << "a pad the file does not know";
}

TEST(PadMappings, AFileTooLargeOrNotAFileIsRefused)
{
    const std::string big = TempPath("gamecontrollerdb.txt");
    {
        std::ofstream file(big);
        std::string line = Line(Guid(1), "Pad", "Linux");
        for (size_t size = 0; size <= (4u << 20); size += line.size())
            file << line;
    }
    EXPECT_EQ(LoadPadMappings(big.c_str()), -1) << "over 4 MiB";
    EXPECT_EQ(PadMappingFor(Guid(1).c_str()), nullptr) << "and nothing of it kept";
    const std::string fifo = TempPath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(LoadPadMappings(fifo.c_str()), -1) << "a FIFO, refused without blocking";
}

}  // namespace
