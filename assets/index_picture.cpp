// Build step: turns a 24-bit BMP into a C++ source that holds the same picture as a table of
// its colours and one colour index a pixel, top row first. The window draws that table as it
// is, so the program holds the picture in a third of the bytes of the BMP's pixels and decodes
// nothing when it starts. Fails when the picture has more than 256 colours.
//   index_picture PICTURE.bmp NAME OUTPUT.cpp      (NAME: the velmora::IndexedPicture defined)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "index_picture: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
        return fail("usage: index_picture PICTURE.bmp NAME OUTPUT.cpp");
    const std::string source = argv[1], name = argv[2], output = argv[3];
    std::ifstream in(source, std::ios::binary);
    const std::vector<unsigned char> bmp{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M')
        return fail(source + " is not a BMP file");
    const std::uint32_t offset = u32(bmp, 10);
    const auto width = std::int32_t(u32(bmp, 18));
    const auto stored_height = std::int32_t(u32(bmp, 22));
    const unsigned bits = bmp[28] | bmp[29] << 8;
    if (u32(bmp, 14) < 40 || bits != 24 || u32(bmp, 30) != 0 || width <= 0 || stored_height == 0)
        return fail(source + " is not an uncompressed 24-bit BMP");
    // Rows are stored bottom to top unless the height is negative.
    const bool bottom_up = stored_height > 0;
    const std::int64_t height = bottom_up ? stored_height : -std::int64_t(stored_height);
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    if (bmp.size() < offset + stride * std::size_t(height))
        return fail(source + " is shorter than its pixels");

    std::map<std::uint32_t, int> index_of;
    std::vector<std::uint32_t> colours;
    std::string rows;
    for (std::int64_t y = 0; y < height; ++y) {
        const std::size_t row = offset + stride * std::size_t(bottom_up ? height - 1 - y : y);
        rows += "    \"";
        for (std::int32_t x = 0; x < width; ++x) {
            const unsigned char* p = &bmp[row + std::size_t(x) * 3]; // blue, green, red
            const std::uint32_t argb = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            const auto [at, added] = index_of.try_emplace(argb, int(colours.size()));
            if (added)
                colours.push_back(argb);
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(at->second) & 0xFFu);
            rows += escape;
        }
        rows += "\"\n";
    }
    if (colours.size() > 256)
        return fail(source + " has " + std::to_string(colours.size()) + " colours; at most 256 fit one byte a pixel");

    const std::string file_name = source.substr(source.find_last_of('/') + 1);
    std::string text = "// Made from " + file_name + " by assets/index_picture.cpp when the program is built.\n" +
                       "#include \"window/picture.h\"\n\nnamespace velmora {\nnamespace {\n\n" +
                       "constexpr std::uint32_t colours[] = {";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "0x%08x,", unsigned(colours[i]));
        text += (i % 8 == 0 ? "\n    " : " ") + std::string(hex);
    }
    text += "\n};\n\nconstexpr unsigned char indices[] =\n" + rows + ";\n\n} // namespace\n\n" +
            "const IndexedPicture " + name + "{" + std::to_string(width) + ", " + std::to_string(height) +
            ", colours, int(std::size(colours)), indices};\n\n} // namespace velmora\n";

    std::ofstream out(output, std::ios::binary);
    out << text;
    out.close();
    if (!out)
        return fail("cannot write " + output);
    return 0;
}
