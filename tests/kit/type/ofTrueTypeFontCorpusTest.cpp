// Real fonts of Debian's font packages, with the sketched, decorative and handwritten glyphs whose
// outlines are the largest in the wild, loaded as the game loads its own: every glyph FreeType
// reads with a visible outline must be kept, with FreeType's advance.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ofLog.h"
#include "ofTrueTypeFont.h"

namespace {

struct FontPackage {
    const char* name;        // Debian's package, which tools/setup.sh installs
    const char* directory;   // where it puts its fonts
};

void PrintTo(const FontPackage& package, std::ostream* os) { *os << package.name; }

std::vector<std::string> fontsIn(const std::string& directory) {
    std::set<std::string> files;   // a package may link one file under two names
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".ttf" || extension == ".otf") {
            files.insert(std::filesystem::canonical(entry.path(), error).string());
        }
    }
    return std::vector<std::string>(files.begin(), files.end());
}

// The codes FreeType draws something for at the game's size, each with its advance in pixels.
std::vector<std::pair<int, int>> visibleGlyphs(const std::string& file) {
    std::vector<std::pair<int, int>> glyphs;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        return glyphs;
    }
    FT_Face face;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
        FT_Set_Char_Size(face, 36 * 64, 36 * 64, 96, 96);
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        for (int code = 0; code < 256; ++code) {
            const FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)code);
            if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
                face->glyph->outline.n_contours <= 0) {
                continue;
            }
            FT_BBox box;
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            if (box.xMax > box.xMin && box.yMax > box.yMin) {
                glyphs.emplace_back(code, (int)((face->glyph->advance.x + 32) >> 6));
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyphs;
}

}  // namespace

class ofTrueTypeFontCorpusTest : public ::testing::TestWithParam<FontPackage> {};

TEST_P(ofTrueTypeFontCorpusTest, KeepsEveryVisibleGlyphWithItsAdvance) {
    const std::vector<std::string> files = fontsIn(GetParam().directory);
    ASSERT_FALSE(files.empty()) << "no fonts in " << GetParam().directory << ": install Debian's "
                                << GetParam().name << " (tools/setup.sh does)";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<std::pair<int, int>> visible = visibleGlyphs(file);
        EXPECT_GT(visible.size(), 40u) << "FreeType reads too few glyphs for a real font";
        ofTrueTypeFont font;
        const int before = ofGetLogCount(OF_LOG_ERROR);
        ASSERT_TRUE(font.loadFont(file, 36, true, true, true, 0.3f, 0));
        EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), before);
        for (const auto& [code, advance] : visible) {
            EXPECT_FALSE(font.getCharacterAsPoints((unsigned char)code).getOutline().empty())
                << "character " << code << " left out";
            EXPECT_EQ(font.getAdvance((unsigned char)code), advance) << "character " << code;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packages, ofTrueTypeFontCorpusTest,
    ::testing::Values(FontPackage{"fonts-cabinsketch", "/usr/share/fonts/truetype/cabinsketch"},
                      FontPackage{"fonts-dustin", "/usr/share/fonts/truetype/dustin"},
                      FontPackage{"fonts-dkg-handwriting", "/usr/share/fonts/truetype/fifthhorseman"},
                      FontPackage{"fonts-bwht", "/usr/share/fonts/opentype/bwht"}),
    [](const ::testing::TestParamInfo<FontPackage>& row) {
        std::string name = row.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
